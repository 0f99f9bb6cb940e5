// The finder patterns of two-dimensional codes in a picture: the nested squares a code is found by, decoded or not.
#pragma once

#include <QImage>

// Stateless and blocking: call it from a worker thread; calls may run at once. Never fails.
namespace pellam::CodeFinders {

// Whether `grey` (Format_Grayscale8) shows, crossing both across and down at one point, the dark-light runs of a QR
// finder pattern (1:1:3:1:1) or of an Aztec bullseye (five equal runs). Finds patterns whose modules are a pixel wide
// or more; a null picture shows none.
bool showsFinder(const QImage &grey);

} // namespace pellam::CodeFinders
