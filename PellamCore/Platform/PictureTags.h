// The EXIF tags of a picture file, read with exiv2: a thin layer that hands back the stored values as they are.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Any thread may call read() at once; exiv2 is set up once, on first use, for reading from several threads (its XMP
// toolkit, the ISO media formats HEIC and AVIF, its warnings sent to logPlatform). Never throws.
namespace pellam::PictureTags {

// One stored tag: its text when it is stored as text, and its components read as numbers (a GPS coordinate is
// three: degrees, minutes, seconds); no numbers unless every component reads as a finite one (a rational over 0
// doesn't).
struct Value
{
    std::optional<QString> text;
    QList<double> numbers;

    friend bool operator==(const Value &, const Value &) = default;
};

// exiv2 parses a bounded snapshot of the file's start, taken as BoundedFile takes it (never blocked by a pipe, no
// mapping); tags stored past it are not found.
inline constexpr qint64 mostBytes = 64LL * 1024 * 1024;

// The tags named in `keys` ("Exif.Photo.DateTimeOriginal") that the picture at `url` holds, by key; nothing, and
// one line in logPlatform, when the file can't be read or exiv2 can't read its metadata (no picture, a format it
// doesn't know, a damaged file).
std::optional<QHash<QString, Value>> read(const FileUrl &url, const QStringList &keys);

} // namespace pellam::PictureTags
