// A moment as the file system records it (nanoseconds since 1970 UTC), and its conversion to and from QDateTime.
#pragma once

#include <QDateTime>

#include <time.h>

#include <chrono>

// Pure functions; any thread.
namespace pellam {

using FileTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// Stands for a time the file system didn't give, or one a FileTime can't hold (before 1678 or after 2261).
inline constexpr FileTime unknownFileTime = FileTime::min();

// Milliseconds are all a QDateTime keeps; the nanoseconds beyond are dropped.
QDateTime toDateTime(FileTime time);
// unknownFileTime for a date out of FileTime's range.
FileTime toFileTime(const QDateTime &time);
// A time as the kernel gives it (statx, stat); unknownFileTime out of FileTime's range.
FileTime toFileTime(qint64 seconds, qint64 nanoseconds);

inline FileTime toFileTime(const timespec &time)
{
    return toFileTime(time.tv_sec, time.tv_nsec);
}

} // namespace pellam
