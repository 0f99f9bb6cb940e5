// HEIF and HEIC pictures, which Qt's own image readers don't take, decoded with libheif.
#pragma once

#include <QByteArray>
#include <QImage>

// Pure functions over bytes in memory: any thread may call them, several at once. Nothing throws.
namespace pellam::HeifPicture {

// Whether the bytes start like a HEIF file libheif can read.
bool isHeif(const QByteArray &bytes);

// The primary picture, upright (its rotation and mirroring applied); a null image when the bytes don't decode or
// the picture holds more than `mostPixels` pixels (for a grid or overlay, the canvas it is composed on), which is found
// before anything is decoded.
QImage decode(const QByteArray &bytes, qint64 mostPixels);

} // namespace pellam::HeifPicture
