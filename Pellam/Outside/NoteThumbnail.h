// The picture a notification shows of a file.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>
#include <QSize>

namespace pellam::NoteThumbnail {

// 160 points at scale 2.
inline constexpr QSize pixels{320, 320};

// The file's picture fitted inside `box`, its proportions kept, as the own thumbnailer makes it: a picture turned
// upright, a PDF's first page or a video's frame. A null image for any other file, and for one that can't be read or
// is too large. Blocking and untrusted (it parses the file): run it on the parser pool. Any thread.
QImage make(const FileUrl &file, QSize box = pixels);

} // namespace pellam::NoteThumbnail
