// A small slip on a larger scanned page, such as a till receipt laid on a flatbed: the block its print makes, found
// with OpenCV's image processing, so that it can be read on its own at the picture's full resolution.
#pragma once

#include <QImage>
#include <QRectF>

#include <optional>

// A pure function; any thread may call it at once with others. Never throws. Works on a copy of at most 800 pixels
// a side, whatever the picture's size. Runs in the vision plug-in (Platform/VisionPlugIn.h): without it, no slip.
namespace pellam::SlipOutline {

// The box of the slip on `picture`, as fractions of its width and height from its top left, with a margin: the one
// dense block of print, merged from the marks of its characters and lines, on a page that holds little else (the
// block holds at least three fifths of the picture's ink and covers at most two fifths of it), light on a darker
// ground or not. Marks along the picture's edge (a scanner's shadow, the lid's rim) count as no print. Nothing when
// there is next to no print, the print spreads over the page (a letter, an invoice), or the picture is null.
std::optional<QRectF> find(const QImage &picture);

} // namespace pellam::SlipOutline
