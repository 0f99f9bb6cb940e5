// File times: the kernel's seconds and nanoseconds, QDateTime both ways, and times beyond what a FileTime holds.
#include "Platform/FileTime.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace std::chrono_literals;

TEST(FileTime, KeepsNanosecondsFromTheKernelAndMillisecondsThroughQDateTime)
{
    const FileTime time = toFileTime(timespec{1'700'000'000, 123'456'789});
    EXPECT_EQ(time.time_since_epoch(), 1'700'000'000s + 123'456'789ns);
    const QDateTime date = toDateTime(time);
    EXPECT_EQ(date, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
    // The way back gives exactly 123 ms: the other 456'789 nanoseconds are lost in QDateTime, so a
    // round trip need not return the time it began with.
    EXPECT_EQ(toFileTime(date).time_since_epoch(), 1'700'000'000'123ms);
    // Nanoseconds count forward even before 1970: -1 s plus 500'000'000 ns is -500 ms.
    EXPECT_EQ(toFileTime(-1, 500'000'000).time_since_epoch(), -500ms);
}

TEST(FileTime, TimesBeyondItsRangeAreUnknown)
{
    // Nanoseconds since 1970 reach from 1677 to 2262.
    EXPECT_EQ(toFileTime(timespec{-10'000'000'000, 0}), unknownFileTime);
    // Ten billion seconds are 10^19 nanoseconds, past the 9.2 × 10^18 a signed 64-bit count holds,
    // so a plain multiplication would overflow.
    EXPECT_EQ(toFileTime(timespec{10'000'000'000, 0}), unknownFileTime);
    EXPECT_EQ(toFileTime(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)), unknownFileTime);
    EXPECT_EQ(toFileTime(QDateTime(QDate(2300, 1, 1), QTime(0, 0), Qt::UTC)), unknownFileTime);
    EXPECT_NE(toFileTime(QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC)), unknownFileTime);
}
