// A moment as the file system records it (nanoseconds since 1970 UTC), and its conversion to and from QDateTime.
#pragma once

#include <QDateTime>

#include <chrono>

namespace pellam {

using FileTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// Milliseconds are all a QDateTime keeps; the nanoseconds beyond are dropped.
inline QDateTime toDateTime(FileTime time)
{
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count(), Qt::UTC);
}

inline FileTime toFileTime(const QDateTime &time)
{
    return FileTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

} // namespace pellam
