// HEIF and HEIC pictures, which Qt's own image readers don't take, decoded with libheif.
#pragma once

#include <QByteArray>
#include <QImage>

// Pure functions over bytes in memory: any thread may call them, several at once. Nothing throws.
namespace pellam::HeifPicture {

// Whether the bytes start like a HEIF file libheif can read: a file type box whose major brand libheif decodes, as
// libheif's own check tells. Told without libheif, so that telling a picture's kind loads no plug-in.
bool isHeif(const QByteArray &bytes);

// The primary picture, upright (its rotation and mirroring applied); a null image when the bytes don't decode or
// the picture holds more than `mostPixels` pixels (for a grid or overlay, the canvas it is composed on), which is found
// before anything is decoded. Decoded by the vision plug-in (Platform/VisionPlugIn.h); without it, a null image.
QImage decode(const QByteArray &bytes, qint64 mostPixels);

} // namespace pellam::HeifPicture
