// The calendar of dates read from text: strict days at noon in a time zone, calendar days of instants, and the day
// order of locales.
#include "Platform/LocalCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Builds the expected instants with Qt's own time zones, so that LocalCalendar isn't checked
// against itself.
QDateTime wallClock(const char *zone, QDate day, QTime time)
{
    return QDateTime(day, time, QTimeZone(zone));
}

} // namespace

TEST(LocalCalendar, DayOrderFollowsTheLocalesNumericDate)
{
    // Names come as the environment writes them: an encoding such as “.UTF-8” and a modifier such
    // as “@euro” must not hide the locale. C and POSIX put the month first.
    const struct
    {
        QString locale;
        bool dayFirst;
    } cases[] = {
        {u"en_GB"_s, true},  {u"en_US"_s, false}, {u"de_DE.UTF-8"_s, true}, {u"fr_FR.UTF-8@euro"_s, true},
        {u"ja_JP"_s, false}, {u"zh_CN"_s, false}, {u"ko_KR"_s, false},      {u"hu_HU"_s, false},
        {u"en_IN"_s, true},  {u"C"_s, false},     {u"POSIX"_s, false},      {u"ru_RU"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalCalendar(u"UTC"_s, c.locale).dayFirst(), c.dayFirst) << c.locale.toStdString();

    // What counts is whether the day comes before the month. “d y” has no month and is day first;
    // “MMMM y” has no day and is not.
    const struct
    {
        QString pattern;
        bool dayFirst;
    } patterns[] = {
        {u"dd/MM/yyyy"_s, true}, {u"MM/dd/y"_s, false}, {u"y-MM-dd"_s, false}, {u"d y"_s, true}, {u"MMMM y"_s, false},
    };
    for (const auto &c : patterns)
        EXPECT_EQ(LocalCalendar::dayFirstIn(c.pattern), c.dayFirst) << c.pattern.toStdString();
}

TEST(LocalCalendar, BuildsOnlyDaysTheCalendarHas)
{
    const LocalCalendar berlin(u"Europe/Berlin"_s, u"de_DE"_s);
    // Days that don't exist are refused rather than rolled over: 31 April does not become 1 May,
    // nor month 13 the next January. An invalid time is refused as well. On 27 October 2024 the
    // clocks go back, so 02:30 comes twice and still gives an instant.
    const struct
    {
        int year, month, day;
        QTime time;
        bool exists;
    } cases[] = {
        {2024, 1, 15, QTime(12, 0), true},  {2024, 7, 15, QTime(12, 0), true},  {2024, 2, 29, QTime(12, 0), true},
        {2023, 2, 29, QTime(12, 0), false}, {2024, 4, 31, QTime(12, 0), false}, {2024, 13, 1, QTime(12, 0), false},
        {2024, 0, 10, QTime(12, 0), false}, {2024, 10, 27, QTime(2, 30), true}, {2024, 3, 15, QTime(), false},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> built = berlin.at(c.year, c.month, c.day, c.time);
        // Has to be an ASSERT: the lines below dereference the result.
        ASSERT_EQ(built.has_value(), c.exists) << c.year << '-' << c.month << '-' << c.day;
        if (c.exists) {
            EXPECT_EQ(*built, wallClock("Europe/Berlin", QDate(c.year, c.month, c.day), c.time));
            EXPECT_EQ(berlin.dayOf(*built), QDate(c.year, c.month, c.day));
        }
    }
    // Noon stands an hour nearer midnight UTC in summer.
    EXPECT_EQ(berlin.at(2024, 1, 15)->toUTC().time(), QTime(11, 0));
    // No time is given, so noon is used: Berlin is an hour ahead of UTC in January and two in
    // July, hence 11:00 and 10:00.
    EXPECT_EQ(berlin.at(2024, 7, 15)->toUTC().time(), QTime(10, 0));
    // A wall-clock time the spring change skips still gives an instant on that day.
    const std::optional<QDateTime> skipped = berlin.at(2024, 3, 31, QTime(2, 30));
    // Berlin's clocks jump from 02:00 to 03:00 that night. Just the day is checked, not which
    // instant stands in for 02:30.
    ASSERT_TRUE(skipped.has_value());
    EXPECT_EQ(berlin.dayOf(*skipped), QDate(2024, 3, 31));
}

TEST(LocalCalendar, TellsTheDayAnInstantFallsOnInItsZone)
{
    // 23:30 UTC is 08:30 on the 16th in Tokyo and 13:30 on the 16th on Kiritimati, but 19:30 on
    // the 15th in New York and 14:30 on the 15th on Adak.
    const QDateTime lateEvening(QDate(2024, 3, 15), QTime(23, 30), Qt::UTC);
    const struct
    {
        QString zone;
        QDate day;
    } cases[] = {
        {u"Asia/Tokyo"_s, QDate(2024, 3, 16)},   {u"America/New_York"_s, QDate(2024, 3, 15)},
        {u"UTC"_s, QDate(2024, 3, 15)},          {u"Pacific/Kiritimati"_s, QDate(2024, 3, 16)},
        {u"America/Adak"_s, QDate(2024, 3, 15)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalCalendar(c.zone, u"en_GB"_s).dayOf(lateEvening), c.day) << c.zone.toStdString();

    const LocalCalendar tokyo(u"Asia/Tokyo"_s, u"ja_JP"_s);
    // 01:00 UTC on the 16th is 10:00 in Tokyo, the same day as 08:30 there. Noon UTC on the 15th
    // is 21:00 on the 15th in Tokyo: one day in UTC, two in the calendar's zone.
    EXPECT_TRUE(tokyo.sameDay(lateEvening, QDateTime(QDate(2024, 3, 16), QTime(1, 0), Qt::UTC)));
    EXPECT_FALSE(tokyo.sameDay(lateEvening, QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC)));
    EXPECT_FALSE(tokyo.dayOf(QDateTime()).isValid());
    // Before 1970 too.
    EXPECT_EQ(tokyo.dayOf(QDateTime(QDate(1969, 12, 31), QTime(16, 0), Qt::UTC)), QDate(1970, 1, 1));
}

TEST(LocalCalendar, AnUnknownZoneIsGreenwichTime)
{
    const LocalCalendar unknown(u"Mars/Olympus_Mons"_s, u"en_GB"_s);
    // The id tells that the zone was not recognised; the name asked for is not kept.
    EXPECT_EQ(unknown.timeZoneId(), u"Etc/Unknown"_s);
    EXPECT_EQ(*unknown.at(2024, 7, 15), QDateTime(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC));
}

TEST(LocalCalendar, TheUsersCalendarComesFromTheEnvironment)
{
    // No other test of this program asks for the user's calendar: it is made here, from this environment.
    qputenv("TZ", "Asia/Kolkata");
    qputenv("LC_ALL", "");
    // LC_TIME and LANG disagree on purpose: American dates put the month first, German ones the
    // day. That dayFirst() is false below shows that LC_TIME was followed.
    qputenv("LC_TIME", "en_US.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    const LocalCalendar &user = LocalCalendar::user();
    EXPECT_EQ(user.timeZoneId(), u"Asia/Kolkata"_s);
    EXPECT_FALSE(user.dayFirst());
    // The same object each time, so the variables must be set before the first call.
    EXPECT_EQ(&user, &LocalCalendar::user());
}

TEST(LocalCalendar, SpansMovesAndWrittenDaysFollowTheLocale)
{
    const LocalCalendar london(u"Europe/London"_s, u"en_GB"_s);
    const QDateTime sunday = wallClock("Europe/London", QDate(2024, 3, 31), QTime(15, 0));
    // British weeks start on Monday; the day the clocks go forward has 23 hours.
    const std::optional<DateSpan> week = london.span(CalendarUnit::weekOfYear, sunday);
    ASSERT_TRUE(week.has_value());
    EXPECT_EQ(week->start, wallClock("Europe/London", QDate(2024, 3, 25), QTime(0, 0)));
    // The end is the first moment of the next week, not the last of this one. Had weeks started on
    // Sunday, 31 March would have opened a week instead of closing it.
    EXPECT_EQ(week->end, wallClock("Europe/London", QDate(2024, 4, 1), QTime(0, 0)));
    const std::optional<DateSpan> day = london.span(CalendarUnit::day, sunday);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(day->start.secsTo(day->end), 23 * 3600);
    EXPECT_TRUE(day->contains(sunday));
    EXPECT_FALSE(london.span(CalendarUnit::year, QDateTime()).has_value());

    // A month after 31 January is the last day of February.
    EXPECT_EQ(london.adding(CalendarUnit::month, 1, wallClock("Europe/London", QDate(2024, 1, 31), QTime(9, 0))),
              wallClock("Europe/London", QDate(2024, 2, 29), QTime(9, 0)));
    EXPECT_FALSE(london.adding(CalendarUnit::day, 1, QDateTime()).has_value());

    // Near midnight UTC the zone decides the day: it is still the 15th in London, but 00:30 on the
    // 16th in Berlin and 08:30 on the 16th in Tokyo.
    const QDateTime late = QDateTime(QDate(2024, 2, 15), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(london.monthAndYear(late), u"February 2024"_s);
    EXPECT_EQ(LocalCalendar(u"Europe/Berlin"_s, u"de_DE"_s).monthAndYear(late), u"Februar 2024"_s);
    LocalCalendar::DayWriter british(london);
    EXPECT_EQ(british(late), u"15 Feb 2024"_s);
    const LocalCalendar tokyo(u"Asia/Tokyo"_s, u"en_US"_s);
    LocalCalendar::DayWriter american(tokyo);
    EXPECT_EQ(american(late), u"Feb 16, 2024"_s);
    // An hour later is 09:30 on the same Tokyo day, so the writer must repeat its text.
    EXPECT_EQ(american(late.addSecs(3600)), u"Feb 16, 2024"_s);
    // QDate counts Gregorian days back past 1582, and the writer has to as well: in the Julian
    // calendar this day would read 3 January.
    EXPECT_EQ(american(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)), u"Jan 1, 1"_s);
}

// Formats are kept per skeleton and shared by copies and threads; each call still writes with its own skeleton.
TEST(LocalCalendar, WritesEachSkeletonItsOwnWayFromManyThreads)
{
    const LocalCalendar london(u"Europe/London"_s, u"en_GB"_s);
    const LocalCalendar copy = london;
    const QDateTime late = QDateTime(QDate(2024, 2, 15), QTime(23, 30), Qt::UTC);
    // “jmm” leaves the choice between 12 and 24 hours to the locale, which for British English
    // gives 23:30.
    const std::array<std::pair<const char16_t *, QString>, 3> cases{{
        {u"yMMMd", u"15 Feb 2024"_s},
        {u"jmm", u"23:30"_s},
        {u"MMMMy", u"February 2024"_s},
    }};
    // Threads only count mismatches here; the one check is made after they have ended.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        // The thread number is captured by value, since the loop changes it while the writers run.
        writers.emplace_back([&, thread] {
            const LocalCalendar &calendar = thread % 2 ? copy : london;
            for (int round = 0; round < 100; ++round) {
                // Adding the thread number staggers the skeletons: in round 0 threads 0, 1 and 2
                // begin with different ones, so calls with different formats overlap.
                const auto &[skeleton, expected] = cases[size_t(round + thread) % cases.size()];
                if (calendar.written(late, skeleton) != expected)
                    ++wrong;
            }
        });
    }
    // Joining comes before the count is read, and before the calendars and cases the threads refer
    // to go away.
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(wrong, 0);
}
