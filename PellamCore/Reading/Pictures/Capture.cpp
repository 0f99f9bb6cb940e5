// Capture facts from EXIF tags and from file names.
#include "Reading/Pictures/Capture.h"

#include "Async/Async.h"
#include "Foundation/Regex.h"
#include "Platform/MediaFile.h"
#include "Platform/PictureTags.h"

#include <QTimeZone>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Capture {
namespace {

const QString dateOriginal = u"Exif.Photo.DateTimeOriginal"_s;
const QString offsetOriginal = u"Exif.Photo.OffsetTimeOriginal"_s;
const QString dateTime = u"Exif.Image.DateTime"_s;
const QString latitude = u"Exif.GPSInfo.GPSLatitude"_s;
const QString latitudeRef = u"Exif.GPSInfo.GPSLatitudeRef"_s;
const QString longitude = u"Exif.GPSInfo.GPSLongitude"_s;
const QString longitudeRef = u"Exif.GPSInfo.GPSLongitudeRef"_s;

// How long FFmpeg may take to open a video and read its tags (a file on a stuck drive, a demuxer that loops).
constexpr std::chrono::seconds videoLimit{10};

// QuickTime's creation date carries the wall-clock time and zone of the capture; the container's creation time is
// the moment in UTC, and what cameras without the former write.
const QStringList videoDates{u"com.apple.quicktime.creationdate"_s, u"creation_time"_s};
const QStringList videoPlaces{u"com.apple.quicktime.location.ISO6709"_s, u"location"_s};

// The value of the first of `keys` that `tags` holds.
std::optional<QString> firstOf(const QHash<QString, QString> &tags, const QStringList &keys)
{
    for (const QString &key : keys) {
        const auto value = tags.constFind(key);
        if (value != tags.cend())
            return *value;
    }
    return std::nullopt;
}

// A decimal number of ASCII digits only: other scripts' digits match the patterns' \d but are not read.
std::optional<int> number(const QString &digits)
{
    if (digits.isEmpty() ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    return digits.toInt();
}

// Six groups (year, month, day, hour, minute, second) as a point in time in `zone`; nothing for a group that
// doesn't read or a day or time that doesn't exist.
std::optional<QDateTime> dateOf(const QString &text, const Regex::Match &match, const QTimeZone &zone)
{
    int parts[6];
    for (int group = 1; group <= 6; ++group) {
        const std::optional<int> read = number(match.captured(text, group));
        if (!read)
            return std::nullopt;
        parts[group - 1] = *read;
    }
    const QDate day(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, zone);
}

// "Z" or "+hh:mm" / "-hh:mm", as seconds ahead of UTC.
std::optional<int> offsetSeconds(const QString &offset)
{
    static const Regex pattern(uR"(^(?:Z|([+-])(\d{2}):(\d{2}))$)"_s);
    const std::optional<Regex::Match> match = pattern.firstMatch(offset);
    if (!match)
        return std::nullopt;
    if (offset == "Z"_L1)
        return 0;
    const std::optional<int> hours = number(match->captured(offset, 2));
    const std::optional<int> minutes = number(match->captured(offset, 3));
    if (!hours || !minutes || *hours > 18 || *minutes > 59)
        return std::nullopt;
    const int seconds = (*hours * 60 + *minutes) * 60;
    return match->captured(offset, 1) == "-"_L1 ? -seconds : seconds;
}

// A GPS coordinate stored as degrees, minutes and seconds, in decimal degrees, negated for the given reference.
std::optional<double> degrees(const QHash<QString, PictureTags::Value> &tags, const QString &key,
                              const QString &reference, QLatin1StringView negative)
{
    const auto value = tags.constFind(key);
    if (value == tags.cend() || value->numbers.isEmpty())
        return std::nullopt;
    double sum = 0;
    double unit = 1;
    for (const double part : value->numbers.first(std::min<qsizetype>(3, value->numbers.size()))) {
        sum += part / unit;
        unit *= 60;
    }
    const auto ref = tags.constFind(reference);
    const bool negated = ref != tags.cend() && ref->text == negative;
    return negated ? -sum : sum;
}

} // namespace

Answer photo(const FileUrl &url)
{
    const std::optional<QHash<QString, PictureTags::Value>> tags = PictureTags::read(
        url, {dateOriginal, offsetOriginal, dateTime, latitude, latitudeRef, longitude, longitudeRef});
    if (!tags)
        return {};
    Answer answer;
    // A capture date stored as anything but text is no date; the main tags' date stands in only when it is missing.
    const auto date =
        tags->constFind(dateOriginal) != tags->cend() ? tags->constFind(dateOriginal) : tags->constFind(dateTime);
    if (date != tags->cend() && date->text) {
        const auto offset = tags->constFind(offsetOriginal);
        answer.taken = exifDate(*date->text, offset != tags->cend() ? offset->text : std::nullopt);
    }
    const std::optional<double> north = degrees(*tags, latitude, latitudeRef, "S"_L1);
    const std::optional<double> east = degrees(*tags, longitude, longitudeRef, "W"_L1);
    if (north && east) {
        answer.latitude = north;
        answer.longitude = east;
    }
    return answer;
}

std::optional<QDateTime> inName(const QString &text)
{
    static const Regex pattern(
        uR"(((?:19|20)\d{2})[-_.]?(0[1-9]|1[0-2])[-_.]?(0[1-9]|[12]\d|3[01])(?:[ _T-]|\s+at\s+)(\d{2})[.:_-]?(\d{2})[.:_-]?(\d{2}))"_s);
    const std::optional<Regex::Match> match = pattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    return dateOf(text, *match, QTimeZone::systemTimeZone());
}

QCoro::Task<Answer> video(FileUrl url)
{
    const std::optional<QHash<QString, QString>> tags =
        co_await onParserPool([url] { return MediaFile::tags(url, videoLimit); });
    co_return tags ? videoTags(*tags) : Answer{};
}

Answer videoTags(const QHash<QString, QString> &tags)
{
    static const Regex signedNumber(uR"([+-]\d+(?:\.\d+)?)"_s);
    Answer answer;
    if (const std::optional<QString> date = firstOf(tags, videoDates)) {
        const QDateTime taken = QDateTime::fromString(*date, Qt::ISODateWithMs);
        if (taken.isValid())
            answer.taken = taken;
    }
    const std::optional<QString> place = firstOf(tags, videoPlaces);
    QList<double> numbers;
    for (const Regex::Match &match : signedNumber.matches(place.value_or(QString()))) {
        bool read = false;
        const double number = match.captured(*place).toDouble(&read);
        if (read)
            numbers.append(number);
    }
    if (numbers.size() >= 2) {
        answer.latitude = numbers[0];
        answer.longitude = numbers[1];
    }
    return answer;
}

std::optional<QDateTime> exifDate(const QString &text, const std::optional<QString> &offset)
{
    static const Regex pattern(uR"(^(\d{4}):(\d{2}):(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"_s);
    const std::optional<Regex::Match> match = pattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    if (!offset)
        return dateOf(text, *match, QTimeZone::systemTimeZone());
    const std::optional<int> seconds = offsetSeconds(*offset);
    if (!seconds)
        return std::nullopt;
    return dateOf(text, *match, QTimeZone(*seconds));
}

} // namespace pellam::Capture
