// When and where a picture was taken, and the date and time written into a file name.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// Stateless: every call makes its own parser, so any thread may call at once (video() from a thread with an event
// loop). None fails or throws: what can't be read is absent.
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

// When and where a video was taken, from its container's tags (videoTags()); FFmpeg opens the file on the parser
// pool, within ten seconds. A file that can't be opened as media gives nothing.
QCoro::Task<Answer> video(FileUrl url);

// The capture answer of a video's container tags, by FFmpeg's names: the date is QuickTime's creation date (with
// its offset) when the file has one, else the container's creation time; the place is the first two signed numbers
// of the ISO 6709 location ("+48.8577+002.2950+035.000/" is 48.8577 north, 2.295 east; the height is ignored). A
// date that doesn't parse leaves only the date out, a location with fewer than two numbers only the place.
Answer videoTags(const QHash<QString, QString> &tags);

} // namespace pellam::Capture
