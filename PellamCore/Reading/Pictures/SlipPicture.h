// The slip a whole-page scan holds, cut out of the picture file at its full resolution and enlarged to be read.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>

// Blocking (it decodes the file again): call it on a pool thread or a lane's own. Keeps no state, so any thread may
// call it at once with others. Never fails: no slip, or a file that no longer decodes, gives a null image.
namespace pellam::PictureReading {

// Longest side the file is decoded at to cut the slip from: a 600 dpi scan of A4 at most.
inline constexpr int slipSourceSide = 7200;

// The slip SlipOutline finds on `picture` (the working copy of the picture file at `url`), cut out of the file decoded
// anew at up to slipSourceSide pixels a side, grey and enlarged by a sharp filter until its width is about that of a
// phone's photo of a receipt (1200 pixels; at most three times, and at most 9 million pixels). A null image when the
// working copy shows no slip.
QImage slip(const FileUrl &url, const QImage &picture);

} // namespace pellam::PictureReading
