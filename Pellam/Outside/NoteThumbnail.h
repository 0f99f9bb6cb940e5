// The picture a notification shows of a file.
#pragma once

#include "Files/ThumbnailGenerator.h"
#include "Foundation/FileUrl.h"

#include <QImage>
#include <QSize>

namespace pellam::NoteThumbnail {

// 160 points at scale 2.
inline constexpr QSize pixels{320, 320};

// The file's picture fitted inside `box`, its proportions kept, as `thumbnailer` makes it: a picture turned upright, a
// PDF's first page or a video's frame. A null image for any other file, and for one that can't be read, is too large
// or takes longer than the thumbnailer's limit. Blocking and untrusted (it parses the file): run it on the parser
// pool. Any thread.
QImage makeBy(const OwnThumbnailer &thumbnailer, const FileUrl &file, QSize box = pixels);
// The same with the application's thumbnailer.
QImage make(const FileUrl &file, QSize box = pixels);

} // namespace pellam::NoteThumbnail
