// The cover icon of an occasion folder: a photo on a slightly tilted white print with a small flower mark.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>

// Stateless; blocks while it reads the photo (at most 1.2 times the side, never at full size), so call it off the
// main thread when it can wait. Any thread may call it at once.
namespace pellam::CoverIcon {

// A side × side premultiplied ARGB image, transparent around the print; a null image when the photo can't be read
// or the side is under one pixel.
QImage drawn(const FileUrl &photo, double side);

} // namespace pellam::CoverIcon
