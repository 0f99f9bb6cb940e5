// When and where a picture was taken, and the date and time written into a file name.
#pragma once

#include "Foundation/FileUrl.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Stateless: every call makes its own parser, so any thread may call at once. None fails or throws: what can't be
// read is absent.
namespace pellam::Capture {

// When and where one picture was taken. Latitude and longitude are decimal degrees, north and east positive, and
// are both present or both absent; `taken` is independent of them.
struct Answer
{
    std::optional<QDateTime> taken;
    std::optional<double> latitude;
    std::optional<double> longitude;

    friend bool operator==(const Answer &, const Answer &) = default;
};

// From the picture file's EXIF tags: the capture date and time (with its capture-time offset when the file has one),
// else the date and time of the picture's main tags; the GPS position with its south and west references.
Answer photo(const FileUrl &url);

// The first date and time written in `text` (a base name such as "IMG_20230714_180322" or "Screenshot 2023-07-14 at
// 18.03.22"), in the current time zone; digits after the seconds are ignored. Nothing when there is none, or when it
// names a time or a day that doesn't exist (25 o'clock, 31 February).
std::optional<QDateTime> inName(const QString &text);

// A date and time as stored in pictures ("2023:07:14 18:03:22"), followed by its offset when one is given ("+02:00"
// or "Z"): with an offset an absolute time, without one a wall-clock time in the current time zone. Nothing when
// the text doesn't fit.
std::optional<QDateTime> exifDate(const QString &text, const std::optional<QString> &offset);

} // namespace pellam::Capture
