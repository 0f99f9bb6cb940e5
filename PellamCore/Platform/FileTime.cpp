// Conversions of file times, with the range a count of nanoseconds since 1970 holds.
#include "Platform/FileTime.h"

namespace pellam {

// Converts file times to and from Qt's and the kernel's units, testing the range before scaling to
// nanoseconds, where a signed count could overflow.
QDateTime toDateTime(FileTime time)
{
    // Floor keeps times before 1970 in order: -1 ns becomes -1 ms, not 0.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count(), Qt::UTC);
}

FileTime toFileTime(const QDateTime &time)
{
    using namespace std::chrono;
    constexpr auto limit = duration_cast<milliseconds>(FileTime::duration::max()).count() - 1;
    const qint64 since = time.toMSecsSinceEpoch();
    if (since <= -limit || since >= limit)
        return unknownFileTime;
    return FileTime(milliseconds(since));
}

FileTime toFileTime(qint64 seconds, qint64 nanoseconds)
{
    using namespace std::chrono;
    // 9223372036 whole seconds fit; the one taken off leaves room to add the nanoseconds.
    constexpr auto limit = duration_cast<std::chrono::seconds>(FileTime::duration::max()).count() - 1;
    if (seconds <= -limit || seconds >= limit)
        return unknownFileTime;
    return FileTime(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
}

} // namespace pellam
