// Time spans named in a typed search: relative phrases, months with and without a year, years alone.
#include "Search/DatePhrases.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Expected dates in the shared tables are counted from this fixed moment, so moving it breaks
// them. Noon keeps the day the same in UTC and Berlin, and the leap year 2024 gives February 29
// days.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC); // a Thursday
// The default calendar of datesIn. Its en_US locale decides both the Sunday week start and the
// English labels expected below.
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

// Skipping empty parts turns "" into an empty word list instead of a list holding one empty word.
// Nothing is lower-cased here, so the reader gets the words exactly as the case spells them.
std::optional<QueryReader::DatePhrase> datesIn(const QString &text, const LocalCalendar &calendar = utc)
{
    return QueryReader::dates(text.split(u' ', Qt::SkipEmptyParts), now, calendar);
}

} // namespace

TEST(DatePhrases, ReadsSpansWithTheirLabelsAndWords)
{
    // Where several spans are named, the typed order doesn't settle it: "last week and this week"
    // gives this week though it comes second, and "this year last week" gives last week, so a week
    // wins over a year. A year typed before or after its month belongs to it, as "2022 march"
    // shows.
    const struct
    {
        const char *text;
        // The end is the first midnight after the span: "today" runs from 15 February 00:00 to 16
        // February 00:00, and "dec 2019" ends on 1 January 2020.
        QDateTime start, end;
        const char *label;
        // The words that named the span. Time units come back in their plain form, "today" for
        // "todays" and "week" for "weekend", while month names stay as typed, "marc" and "sept".
        // Words that played no part, such as "photos" or "taxes", are left out.
        QSet<QString> used;
    } cases[] = {
        {"today", midnight(2024, 2, 15), midnight(2024, 2, 16), "Today", {u"today"_s}},
        {"todays photos", midnight(2024, 2, 15), midnight(2024, 2, 16), "Today", {u"today"_s}},
        {"yesterday", midnight(2024, 2, 14), midnight(2024, 2, 15), "Yesterday", {u"yesterday"_s}},
        // US weeks start on Sunday.
        {"this week", midnight(2024, 2, 11), midnight(2024, 2, 18), "This week", {u"this"_s, u"week"_s}},
        {"this weekend", midnight(2024, 2, 11), midnight(2024, 2, 18), "This week", {u"this"_s, u"week"_s}},
        {"last week", midnight(2024, 2, 4), midnight(2024, 2, 11), "Last week", {u"last"_s, u"week"_s}},
        {"last week and this week", midnight(2024, 2, 11), midnight(2024, 2, 18), "This week", {u"this"_s, u"week"_s}},
        {"this year last week", midnight(2024, 2, 4), midnight(2024, 2, 11), "Last week", {u"last"_s, u"week"_s}},
        {"this month", midnight(2024, 2, 1), midnight(2024, 3, 1), "This month", {u"this"_s, u"month"_s}},
        {"last month", midnight(2024, 1, 1), midnight(2024, 2, 1), "Last month", {u"last"_s, u"month"_s}},
        {"this year", midnight(2024, 1, 1), midnight(2025, 1, 1), "This year", {u"this"_s, u"year"_s}},
        {"last year", midnight(2023, 1, 1), midnight(2024, 1, 1), "Last year", {u"last"_s, u"year"_s}},
        // A month that has not begun this year is last year's; the current month is this year's.
        {"march", midnight(2023, 3, 1), midnight(2023, 4, 1), "March 2023", {u"march"_s}},
        {"february", midnight(2024, 2, 1), midnight(2024, 3, 1), "February 2024", {u"february"_s}},
        {"jan", midnight(2024, 1, 1), midnight(2024, 2, 1), "January 2024", {u"jan"_s}},
        {"sept 2023", midnight(2023, 9, 1), midnight(2023, 10, 1), "September 2023", {u"sept"_s, u"2023"_s}},
        {"dec 2019", midnight(2019, 12, 1), midnight(2020, 1, 1), "December 2019", {u"dec"_s, u"2019"_s}},
        {"2022 march", midnight(2022, 3, 1), midnight(2022, 4, 1), "March 2022", {u"march"_s, u"2022"_s}},
        {"marc", midnight(2023, 3, 1), midnight(2023, 4, 1), "March 2023", {u"marc"_s}},
        {"may", midnight(2023, 5, 1), midnight(2023, 6, 1), "May 2023", {u"may"_s}},
        {"march june", midnight(2023, 3, 1), midnight(2023, 4, 1), "March 2023", {u"march"_s}},
        {"2020", midnight(2020, 1, 1), midnight(2021, 1, 1), "2020", {u"2020"_s}},
        {"taxes 1999", midnight(1999, 1, 1), midnight(2000, 1, 1), "1999", {u"1999"_s}},
        // "last" and "past" ask for the latest month that is over, "this" for this year's; a typed year still decides.
        {"invoices from last march", midnight(2023, 3, 1), midnight(2023, 4, 1), "March 2023", {u"last"_s, u"march"_s}},
        {"last february", midnight(2023, 2, 1), midnight(2023, 3, 1), "February 2023", {u"last"_s, u"february"_s}},
        {"past january", midnight(2024, 1, 1), midnight(2024, 2, 1), "January 2024", {u"past"_s, u"january"_s}},
        {"this june", midnight(2024, 6, 1), midnight(2024, 7, 1), "June 2024", {u"this"_s, u"june"_s}},
        {"last march 2021",
         midnight(2021, 3, 1),
         midnight(2021, 4, 1),
         "March 2021",
         {u"last"_s, u"march"_s, u"2021"_s}},
        // Weekdays: alone the latest that has begun (today included), "last" the latest before today, "this" the one
        // in this week.
        {"friday", midnight(2024, 2, 9), midnight(2024, 2, 10), "Friday, February 9", {u"friday"_s}},
        {"thursday", midnight(2024, 2, 15), midnight(2024, 2, 16), "Thursday, February 15", {u"thursday"_s}},
        {"last thursday",
         midnight(2024, 2, 8),
         midnight(2024, 2, 9),
         "Thursday, February 8",
         {u"last"_s, u"thursday"_s}},
        {"this friday", midnight(2024, 2, 16), midnight(2024, 2, 17), "Friday, February 16", {u"this"_s, u"friday"_s}},
        {"this sunday", midnight(2024, 2, 11), midnight(2024, 2, 12), "Sunday, February 11", {u"this"_s, u"sunday"_s}},
        // The distant past works as well as the near.
        {"1901", midnight(1901, 1, 1), midnight(1902, 1, 1), "1901", {u"1901"_s}},
    };
    for (const auto &c : cases) {
        const std::optional<QueryReader::DatePhrase> phrase = datesIn(QString::fromUtf8(c.text));
        // A missing phrase must end the test here, because the checks below dereference the
        // optional. They use EXPECT, so one wrong field doesn't hide the others, and the streamed
        // text tells which case failed.
        ASSERT_TRUE(phrase.has_value()) << c.text;
        EXPECT_EQ(phrase->interval.start, c.start) << c.text;
        EXPECT_EQ(phrase->interval.end, c.end) << c.text;
        EXPECT_EQ(phrase->label, QString::fromUtf8(c.label)) << c.text;
        EXPECT_EQ(phrase->used, c.used) << c.text;
    }
}

TEST(DatePhrases, FindsNothingWhereNoSpanIsNamed)
{
    // Near misses. "ma" could begin March or May and "ju" June or July, whereas "marc" above is
    // enough. "2o20" has a letter in it, "202" and "21000" have the wrong number of digits, and
    // 1800 is refused as a year although 1901 is taken. "weekly" and "thisweek" show that a unit
    // inside a longer word doesn't count.
    for (const char *text : {"", "ma", "ju invoices", "2o20", "21000", "1800", "202", "weekly report", "thisweek"})
        EXPECT_FALSE(datesIn(QString::fromUtf8(text)).has_value()) << text;
}

TEST(DatePhrases, FollowTheUsersTimeZoneWeekAndLocale)
{
    // Monday weeks and Berlin midnights; the month in German.
    const LocalCalendar berlin(u"Europe/Berlin"_s, u"de_DE"_s);
    // The phrase stays English under a German locale; what changes is the week. For the same
    // Thursday it runs from Monday the 12th to Monday the 19th, not from Sunday the 11th to the
    // 18th.
    const std::optional<QueryReader::DatePhrase> week = datesIn(u"this week"_s, berlin);
    ASSERT_TRUE(week.has_value());
    // QDateTime compares moments, not zones. Berlin midnight in February is 23:00 UTC on the day
    // before, so a week cut at UTC midnights would fail here.
    EXPECT_EQ(week->interval.start, QDateTime(QDate(2024, 2, 12), QTime(0, 0), QTimeZone("Europe/Berlin")));
    EXPECT_EQ(week->interval.end, QDateTime(QDate(2024, 2, 19), QTime(0, 0), QTimeZone("Europe/Berlin")));

    // Berlin changes its clocks on 31 March 2024, so this month starts at UTC+1 and ends at UTC+2.
    // Adding 31 times 24 hours to the start would miss the right end by an hour.
    const std::optional<QueryReader::DatePhrase> march = datesIn(u"march 2024"_s, berlin);
    ASSERT_TRUE(march.has_value());
    // The month was typed in English, yet the label is written in the calendar's own language.
    EXPECT_EQ(march->label, u"März 2024"_s);
    // The span crosses the spring clock change: 31 days less one hour.
    EXPECT_EQ(march->interval.start.secsTo(march->interval.end), 31 * 86400 - 3600);

    // Just after midnight in Tokyo it is already the 16th there.
    const LocalCalendar tokyo(u"Asia/Tokyo"_s, u"ja_JP"_s);
    // Called directly because datesIn fixes the time at noon. 15:30 UTC is 00:30 the next day in
    // Tokyo, nine hours ahead.
    const std::optional<QueryReader::DatePhrase> today =
        QueryReader::dates({u"today"_s}, QDateTime(QDate(2024, 2, 15), QTime(15, 30), Qt::UTC), tokyo);
    ASSERT_TRUE(today.has_value());
    // Midnight of the 16th in Tokyo is 15:00 UTC on the 15th, half an hour before the given
    // moment.
    EXPECT_EQ(today->interval.start, QDateTime(QDate(2024, 2, 15), QTime(15, 0), Qt::UTC));
}

TEST(DatePhrases, TimeWordsAreKnownWhetherOrNotTheyNamedTheSpan)
{
    // Each word is judged alone, with no phrase around it: "last" or "ago" counts even though it
    // names no span by itself, and so do plurals such as "months".
    for (const char *word : {"last", "this", "past", "week", "weekend", "year", "months", "today", "todays", "sept",
                             "june", "friday", "yesterday", "ago"})
        EXPECT_TRUE(QueryReader::isTimeWord(QString::fromUtf8(word))) << word;
    // A year is not a time word, although dates reads "2024" as a span. "decor" shows the
    // direction of the month match: it begins with "dec", but December doesn't begin with "decor".
    // "sun" is no short form of Sunday here.
    for (const char *word : {"invoices", "ma", "weekly", "2024", "sun", "decor", "paris"})
        EXPECT_FALSE(QueryReader::isTimeWord(QString::fromUtf8(word))) << word;
}

TEST(DatePhrases, SpansHoldTheirStartButNotTheirEnd)
{
    // With the end left out, neighbouring days share a midnight without both claiming it. One
    // millisecond is the smallest step QDateTime holds, so these four checks sit right on the two
    // edges.
    const DateSpan day{midnight(2024, 2, 15), midnight(2024, 2, 16)};
    EXPECT_TRUE(day.contains(midnight(2024, 2, 15)));
    EXPECT_TRUE(day.contains(midnight(2024, 2, 16).addMSecs(-1)));
    EXPECT_FALSE(day.contains(midnight(2024, 2, 16)));
    EXPECT_FALSE(day.contains(midnight(2024, 2, 15).addMSecs(-1)));
}
