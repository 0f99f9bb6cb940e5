// The bar-code search of pictures, over ZXing: the payload texts of the two-dimensional codes in a picture.
#pragma once

#include <QImage>
#include <QStringList>

// Stateless and blocking (a large picture takes a moment): call it from a worker thread; calls may run at once.
namespace pellam::BarcodeScanner {

// The texts of the QR, Micro QR, PDF417, Aztec and DataMatrix codes found in `picture`, in the order ZXing reports
// them, then the Aztec and DataMatrix codes that only a second look at windows of the picture finds, each text once.
// Linear bar codes are not searched. Never fails: an empty or unreadable picture gives an empty list.
QStringList payloads(const QImage &picture);

// Whether `picture` shows a code or what may be one: a QR finder pattern or an Aztec bullseye (CodeFinders), or a
// symbol of those formats that the searches of `payloads` locate, read or not. Meant for a smaller drawing of a page,
// before the full one is searched. A failed search counts as a code shown; an empty picture shows none.
bool showsCode(const QImage &picture);

} // namespace pellam::BarcodeScanner
