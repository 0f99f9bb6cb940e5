// Pictures decoded for reading: an upright working copy of bounded size, and a drawing on white for the rest.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>

// Both functions block (they read and decode the file): call them on a pool thread. They keep no state, so any
// thread may call them at once. They never fail: a file that is no picture gives a null image and one line in
// logReading.
namespace pellam::PictureReading {

// The picture upright (its orientation applied), made smaller to at most `longestSide` pixels on its longest side
// while it is decoded; a smaller picture keeps its size. A file the decoder can't read is drawn instead.
QImage picture(const FileUrl &url, int longestSide);

// The picture drawn over a white canvas whose longest side is the smaller of `longestSide` and 1024 pixels,
// enlarging small pictures; a null image when it can't be decoded or has no area.
QImage drawing(const FileUrl &url, int longestSide);

} // namespace pellam::PictureReading
