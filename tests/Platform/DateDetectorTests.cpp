// The date detector over running text: what it reads, where, as which instant, and what it leaves alone.
#include "Platform/DateDetector.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

const char *const zone = "Europe/Berlin";

// What one match should be: its text, its day and time in Berlin, and the days its range spans.
struct Expected
{
    QString text;
    QDate day;
    QTime time = QTime(12, 0);
    int rangeDays = 0;
};

struct TextCase
{
    QString text;
    QList<Expected> expected;
};

QDateTime berlin(QDate day, QTime time)
{
    return QDateTime(day, time, QTimeZone(zone));
}

// Wednesday 13 March 2024, 09:00 in Berlin.
const QDateTime now = berlin(QDate(2024, 3, 13), QTime(9, 0));

void expectMatches(const DateDetector &detector, const QString &text, const QList<Expected> &expected,
                   const QDateTime &reference = now)
{
    const QList<DateMatch> found = detector.matches(text, reference);
    ASSERT_EQ(found.size(), expected.size()) << text.toStdString();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Expected &e = expected[i];
        EXPECT_EQ(text.sliced(found[i].start, found[i].length), e.text) << text.toStdString();
        EXPECT_EQ(found[i].date, berlin(e.day, e.time)) << text.toStdString();
        EXPECT_EQ(found[i].durationSeconds, berlin(e.day, e.time).secsTo(berlin(e.day.addDays(e.rangeDays), e.time)))
            << text.toStdString();
    }
}

} // namespace

TEST(DateDetector, ReadsNumericDatesInTheCalendarsOrderUnlessTheNumbersForceOne)
{
    const DateDetector british(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    const DateDetector american(LocalCalendar(u"Europe/Berlin"_s, u"en_US"_s));
    const struct
    {
        QString text;
        QList<Expected> british, american;
    } cases[] = {
        {u"Invoice date: 03/04/2024"_s, {{u"03/04/2024"_s, {2024, 4, 3}}}, {{u"03/04/2024"_s, {2024, 3, 4}}}},
        {u"Datum 25.12.2023."_s, {{u"25.12.2023"_s, {2023, 12, 25}}}, {{u"25.12.2023"_s, {2023, 12, 25}}}},
        {u"Paid 12-25-2023"_s, {{u"12-25-2023"_s, {2023, 12, 25}}}, {{u"12-25-2023"_s, {2023, 12, 25}}}},
        {u"Issued 2024-03-15T10:30, due 2024/04/01"_s,
         {{u"2024-03-15T10:30"_s, {2024, 3, 15}, QTime(10, 30)}, {u"2024/04/01"_s, {2024, 4, 1}}},
         {{u"2024-03-15T10:30"_s, {2024, 3, 15}, QTime(10, 30)}, {u"2024/04/01"_s, {2024, 4, 1}}}},
        {u"Printed 15.07.2024 18:05:09"_s,
         {{u"15.07.2024 18:05:09"_s, {2024, 7, 15}, QTime(18, 5, 9)}},
         {{u"15.07.2024 18:05:09"_s, {2024, 7, 15}, QTime(18, 5, 9)}}},
        // A day the calendar lacks is no date at all, not the day after.
        {u"31/04/2024 and 2024-02-30 and 29.02.2023"_s, {}, {}},
        // Mixed separators, versions, two-digit years, and digits of other scripts are not read.
        {u"v1.2/2024, 03/04/24, 1.2.3.2024, ١٥/٠٣/٢٠٢٤, 12/12/20245"_s, {}, {}},
    };
    for (const auto &c : cases) {
        expectMatches(british, c.text, c.british);
        expectMatches(american, c.text, c.american);
    }
}

TEST(DateDetector, ReadsMonthWordsOfManyLanguages)
{
    const DateDetector detector(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    const TextCase cases[] = {
        {u"Paid on 15 March 2024 at 2:30 pm."_s, {{u"15 March 2024 at 2:30 pm"_s, {2024, 3, 15}, QTime(14, 30)}}},
        {u"Date: Friday, 15 March 2024"_s, {{u"Friday, 15 March 2024"_s, {2024, 3, 15}}}},
        {u"Date: Fri, 15 Mar 2024 10:02:11 +0100"_s,
         {{u"Fri, 15 Mar 2024 10:02:11"_s, {2024, 3, 15}, QTime(10, 2, 11)}}},
        {u"Signed March 15th, 2024 in Boston"_s, {{u"March 15th, 2024"_s, {2024, 3, 15}}}},
        {u"Departure 15-Mar-2024 / Return Mar. 22, 2024"_s,
         {{u"15-Mar-2024"_s, {2024, 3, 15}}, {u"Mar. 22, 2024"_s, {2024, 3, 22}}}},
        {u"on the 1st of June 2024"_s, {{u"1st of June 2024"_s, {2024, 6, 1}}}},
        {u"FLIGHT LH 123 15MAR2024"_s, {{u"15MAR2024"_s, {2024, 3, 15}}}},
        {u"Berlin, den 15. März 2024"_s, {{u"15. März 2024"_s, {2024, 3, 15}}}},
        {u"Paris, le 1er avril 2024"_s, {{u"1er avril 2024"_s, {2024, 4, 1}}}},
        {u"Madrid, 15 de marzo de 2024"_s, {{u"15 de marzo de 2024"_s, {2024, 3, 15}}}},
        {u"Москва, 3 марта 2024 г."_s, {{u"3 марта 2024"_s, {2024, 3, 3}}}},
        {u"İstanbul, 15 Mart 2024"_s, {{u"15 Mart 2024"_s, {2024, 3, 15}}}},
        {u"Warszawa, 5 października 2024 r."_s, {{u"5 października 2024"_s, {2024, 10, 5}}}},
        {u"दिनांक 15 मार्च 2024"_s, {{u"15 मार्च 2024"_s, {2024, 3, 15}}}},
        {u"発行日 2024年3月15日"_s, {{u"2024年3月15日"_s, {2024, 3, 15}}}},
        {u"발행일 2024년 3월 15일"_s, {{u"2024년 3월 15일"_s, {2024, 3, 15}}}},
        // Without a year, an English date is read in the year that puts it nearest to today.
        {u"Delivery expected 15 March"_s, {{u"15 March"_s, {2024, 3, 15}}}},
        {u"Ordered December 28"_s, {{u"December 28"_s, {2023, 12, 28}}}},
        // Not dates: a month without a day, a lone time, a year-less date of another language, words that are no
        // month, a day the month lacks.
        {u"Statement March 2024, 12:30, 15 mai, 10 items 2024, 2 out of 3, 31 April 2024, Invoice 12345"_s, {}},
    };
    for (const auto &c : cases)
        expectMatches(detector, c.text, c.expected);
}

TEST(DateDetector, AWeekdayPlacesADateWithoutAYearInAYearItFallsOn)
{
    const DateDetector detector(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    const struct
    {
        QString text;
        QDateTime reference;
        QDate day;
    } cases[] = {
        {u"Viewing on Friday 7 June"_s, now, {2024, 6, 7}},                        // the nearest year agrees
        {u"Open day Sunday 7 June"_s, now, {2026, 6, 7}},                          // the nearest 7 June on a Sunday
        {u"Viewing on Friday 7 June"_s, berlin({2026, 12, 15}, {}), {2024, 6, 7}}, // not the next 7 June, a Monday
        {u"Friday 7 June 2027"_s, now, {2027, 6, 7}},                              // a written year stays
    };
    for (const auto &c : cases) {
        const QList<DateMatch> found = detector.matches(c.text, c.reference);
        ASSERT_EQ(found.size(), 1) << c.text.toStdString();
        EXPECT_EQ(found.first().date.date(), c.day) << c.text.toStdString();
    }
}

TEST(DateDetector, ReadsRangesAsTheirStartAndLength)
{
    const DateDetector detector(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    const TextCase cases[] = {
        {u"Valid from 1 May 2024 to 5 May 2024."_s, {{u"1 May 2024 to 5 May 2024"_s, {2024, 5, 1}, QTime(12, 0), 4}}},
        {u"Festival 1 to 5 May 2024"_s, {{u"1 to 5 May 2024"_s, {2024, 5, 1}, QTime(12, 0), 4}}},
        {u"Conference May 1-5, 2024"_s, {{u"May 1-5, 2024"_s, {2024, 5, 1}, QTime(12, 0), 4}}},
        {u"Period 01/03/2024 – 31/03/2024"_s, {{u"01/03/2024 – 31/03/2024"_s, {2024, 3, 1}, QTime(12, 0), 30}}},
        // Across the change to summer time the range still ends at noon.
        {u"Stay 30/03/2024 until 02/04/2024"_s, {{u"30/03/2024 until 02/04/2024"_s, {2024, 3, 30}, QTime(12, 0), 3}}},
        // A start written without a year shares the end's year, read long after ("now" is March 2024), or the year
        // before when the range runs over New Year.
        {u"Statement April 1 - April 30, 2021"_s, {{u"April 1 - April 30, 2021"_s, {2021, 4, 1}, QTime(12, 0), 29}}},
        {u"Period 1 April to 30 April 2019"_s, {{u"1 April to 30 April 2019"_s, {2019, 4, 1}, QTime(12, 0), 29}}},
        {u"Holidays Dec 20 - Jan 5, 2021"_s, {{u"Dec 20 - Jan 5, 2021"_s, {2020, 12, 20}, QTime(12, 0), 16}}},
        // A day range that runs backwards is no date.
        {u"Pages 5-1 May 2024"_s, {}},
        // Backwards, or too far apart, two dates stay two.
        {u"5 May 2024 - 1 May 2024"_s, {{u"5 May 2024"_s, {2024, 5, 5}}, {u"1 May 2024"_s, {2024, 5, 1}}}},
        {u"1 May 2024, and much later, 5 May 2024"_s,
         {{u"1 May 2024"_s, {2024, 5, 1}}, {u"5 May 2024"_s, {2024, 5, 5}}}},
    };
    for (const auto &c : cases)
        expectMatches(detector, c.text, c.expected);
}

TEST(DateDetector, ReadsRelativeWordsFromToday)
{
    const DateDetector detector(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    const struct
    {
        QString text;
        QDate day;
    } cases[] = {
        {u"today"_s, {2024, 3, 13}},
        {u"Tomorrow"_s, {2024, 3, 14}},
        {u"yesterday"_s, {2024, 3, 12}},
        {u"the day after tomorrow"_s, {2024, 3, 15}},
        {u"the day before yesterday"_s, {2024, 3, 11}},
        {u"Friday"_s, {2024, 3, 15}},
        {u"next Friday"_s, {2024, 3, 15}},
        {u"last Friday"_s, {2024, 3, 8}},
        {u"this Wednesday"_s, {2024, 3, 13}},
        {u"next Wednesday"_s, {2024, 3, 20}},
        {u"last Wednesday"_s, {2024, 3, 6}},
        {u"in 30 days"_s, {2024, 4, 12}},
        {u"in 2 weeks"_s, {2024, 3, 27}},
        {u"in 1 month"_s, {2024, 4, 13}},
        {u"3 days ago"_s, {2024, 3, 10}},
        {u"2 months ago"_s, {2024, 1, 13}},
    };
    for (const auto &c : cases)
        expectMatches(detector, u"Payment "_s + c.text + u"."_s, {{c.text, c.day}});
    // "within" is no "in"; without a today nothing relative is read.
    expectMatches(detector, u"within 30 days; todays; Fridays"_s, {});
    EXPECT_TRUE(detector.matches(u"tomorrow"_s, QDateTime()).isEmpty());
    // A date with a year needs no today.
    EXPECT_EQ(detector.matches(u"15 March 2024"_s, QDateTime()).size(), 1);
}

TEST(DateDetector, KeepsTheLeftmostLongestOfOverlappingFinds)
{
    const DateDetector detector(LocalCalendar(u"Europe/Berlin"_s, u"en_GB"_s));
    // "Friday" alone would be a relative date; before a date it joins the date.
    expectMatches(detector, u"Friday 22 March 2024, and Friday"_s,
                  {{u"Friday 22 March 2024"_s, {2024, 3, 22}}, {u"Friday"_s, {2024, 3, 15}}});
    // Day-month words and month-day words meeting on one number: the earlier wins.
    expectMatches(detector, u"15 March 12 apples"_s, {{u"15 March"_s, {2024, 3, 15}}});
}
