// The paper date readers: numeric dates in the paper's day order, year-first dates, month words of thirteen
// languages and East Asian forms; digits of any script; the month table.
#include "Understanding/DateReaders.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::TextClues;

namespace {

// Feeds short paper texts to the date readers and compares the days they find. The two calendars
// share a time zone and differ in locale, so a difference between their results comes from the day
// order. Expected lists hold plain days; a helper turns the found moments into days and checks
// their time of day on the way. Further tests cover the steps around the readers: judging the day
// order from a paper's own evidence, reading digits, looking up month words and repairing misread
// dates.
const LocalCalendar dayFirstParis(u"Europe/Paris"_s, u"en_GB"_s);
const LocalCalendar monthFirstParis(u"Europe/Paris"_s, u"en_US"_s);

// The readers give a day as noon local time, so expected moments are built the same way. Noon is
// also clear of the hour that Paris skips or repeats when its clocks change.
QDateTime noonInParis(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone("Europe/Paris"));
}

// Reduces found dates to days and keeps their order. Results from the month-first calendar can go
// through dayFirstParis too, as both calendars use the Paris zone.
QList<QDate> days(const QList<DateAt> &dates)
{
    QList<QDate> found;
    for (const DateAt &date : dates) {
        const QDate day = dayFirstParis.dayOf(date.date);
        // Rebuilding noon from the day catches a reader that returns the right day at another
        // hour, which the day lists alone would hide.
        EXPECT_EQ(date.date, noonInParis(day.year(), day.month(), day.day()));
        found.append(day);
    }
    return found;
}

} // namespace

TEST(DateReaders, NumericDatesFollowThePapersOwnDayOrder)
{
    // State code, ZIP code and dollar sign together mark an American paper. With this in front,
    // 03/04/2024 is 4 March even for the day-first calendar, until a euro sign or a dotted date
    // speaks against it.
    const QString american = u"Springfield Power, 742 Evergreen Terrace, Springfield, IL 62704\nTotal $84.10\n"_s;
    // A date that fits one order is read that way under both calendars: 15/03/2024 has no month
    // 15. Such a date also settles its neighbours, so after 25/12/2023 the date 03/04/2024 is 3
    // April. If the paper proves both orders or neither, the calendar decides.
    const struct
    {
        QString text;
        QList<QDate> dayFirst, monthFirst;
    } cases[] = {
        {u"15/03/2024"_s, {{2024, 3, 15}}, {{2024, 3, 15}}},
        {u"03/15/2024"_s, {{2024, 3, 15}}, {{2024, 3, 15}}},
        {u"Date 03/04/2024"_s, {{2024, 4, 3}}, {{2024, 3, 4}}},
        {u"25/12/2023 then 03/04/2024"_s, {{2023, 12, 25}, {2024, 4, 3}}, {{2023, 12, 25}, {2024, 4, 3}}},
        {u"12/25/2023 then 03/04/2024"_s, {{2023, 12, 25}, {2024, 3, 4}}, {{2023, 12, 25}, {2024, 3, 4}}},
        {u"25/12/2023, 12/25/2023, 03/04/2024"_s,
         {{2023, 12, 25}, {2023, 12, 25}, {2024, 4, 3}},
         {{2023, 12, 25}, {2023, 12, 25}, {2024, 3, 4}}},
        {american + u"Billed 03/04/2024"_s, {{2024, 3, 4}}, {{2024, 3, 4}}},
        {american + u"Billed 03/04/2024, 5 € fee"_s, {{2024, 4, 3}}, {{2024, 3, 4}}},
        {american + u"Billed 03.04.2024"_s, {{2024, 4, 3}}, {{2024, 3, 4}}},
        {u"1.2.2024 and 2024-1-2"_s, {{2024, 2, 1}}, {{2024, 1, 2}}},
        // A full stop ends the sentence, not the date.
        {u"Date : 05/07/2017."_s, {{2017, 7, 5}}, {{2017, 5, 7}}},
        {u"١٥/٠٣/٢٠٢٤ and १५-०३-२०२४"_s, {{2024, 3, 15}, {2024, 3, 15}}, {{2024, 3, 15}, {2024, 3, 15}}},
        // A day the calendar lacks is no date, not the first of the next month.
        {u"31/04/2024, 29.02.2023, 32/01/2024, 13/13/2024, 00/05/2024"_s, {}, {}},
        {u"1/2/3/2024, 12/12/1899, 3.4.20245, 4-5-2024-6, 3.4.2024.5"_s, {}, {}},
    };
    for (const auto &c : cases) {
        // Each text is read under both calendars, so a row shows whether the paper or the locale
        // settled the order.
        EXPECT_EQ(days(numericDates(c.text, dayFirstParis)), c.dayFirst) << c.text.toStdString();
        EXPECT_EQ(days(numericDates(c.text, monthFirstParis)), c.monthFirst) << c.text.toStdString();
    }
    // Positions are where each match begins, in UTF-16 units.
    EXPECT_EQ(numericDates(u"On 15/03/2024 and 😀 16/03/2024"_s, dayFirstParis),
              (QList<DateAt>{{3, noonInParis(2024, 3, 15)}, {21, noonInParis(2024, 3, 16)}}));
}

TEST(DateReaders, PaperDayOrderNeedsEvidence)
{
    // Holds the full American evidence, so that the rows can each add one thing that cancels it: a
    // dotted or dashed date, another currency code, or "Rs.". The last two rows take something
    // away instead, the dollar sign or the capitals of "TX".
    const QString us = u"Acme Inc., 1 Main St, Austin, TX 78701-1234. Paid $12.00 on "_s;
    const struct
    {
        QString text;
        // True is day first and false is month first. No value means the paper does not tell, and
        // the reader then falls back on the calendar's order.
        std::optional<bool> dayFirst;
    } cases[] = {
        {u"no dates"_s, std::nullopt},
        {u"25/12/2023"_s, true},
        {u"12/25/2023"_s, false},
        {u"25/12/2023 12/25/2023"_s, std::nullopt},
        {u"03/04/2024"_s, std::nullopt},
        {us + u"03/04/2024"_s, false},
        {us + u"03.04.2024"_s, std::nullopt},
        {us + u"03/04/2024 and 04-05-2024"_s, std::nullopt},
        {us + u"03/04/2024 (USD, not CAD)"_s, std::nullopt},
        {us + u"03/04/2024 Rs. 40"_s, std::nullopt},
        {u"Austin, TX 78701 03/04/2024"_s, std::nullopt},
        {u"Paid $12, 03/04/2024, tx 78701"_s, std::nullopt},
    };
    // The matches supply the numbers and separators; the whole text is needed as well because
    // addresses and currencies stand outside the dates.
    for (const auto &c : cases)
        EXPECT_EQ(paperDayFirst(numericMatches(c.text), c.text), c.dayFirst) << c.text.toStdString();
}

TEST(DateReaders, YearFirstAndWorldDates)
{
    // Both readers get the same text, so a row also shows which of them must stay silent.
    // "2024.3.15" is found by both, but with spaces after the dots just by the world reader.
    // Russian needs the form used in dates: "марта" counts and "март" does not. English month
    // words give nothing here.
    const struct
    {
        QString text;
        QList<QDate> iso, world;
    } cases[] = {
        {u"2024-03-15"_s, {{2024, 3, 15}}, {}},
        {u"2024/3/5"_s, {{2024, 3, 5}}, {}},
        {u"2024-04-31 and 2024-13-01 and 12024-03-15"_s, {}, {}},
        {u"2024.3.15"_s, {{2024, 3, 15}}, {{2024, 3, 15}}},
        {u"2024. 3. 15."_s, {}, {{2024, 3, 15}}},
        {u"15. März 2024"_s, {}, {{2024, 3, 15}}},
        {u"15 MÄRZ 2024"_s, {}, {{2024, 3, 15}}},
        {u"1er avril 2024"_s, {}, {{2024, 4, 1}}},
        {u"15 de marzo de 2024"_s, {}, {{2024, 3, 15}}},
        {u"1º de enero del 2024"_s, {}, {{2024, 1, 1}}},
        {u"3 марта 2024"_s, {}, {{2024, 3, 3}}},
        {u"3 март 2024"_s, {}, {}},
        {u"15 Mart 2024 / 15 KASIM 2024"_s, {}, {{2024, 3, 15}, {2024, 11, 15}}},
        {u"15 juni 2024"_s, {}, {{2024, 6, 15}}},
        {u"15 mai 2024"_s, {}, {{2024, 5, 15}}},
        {u"15 Mai, 2024"_s, {}, {{2024, 5, 15}}},
        {u"5 Jänner 2024, 7 okt. 2024"_s, {}, {{2024, 1, 5}, {2024, 10, 7}}},
        {u"15 मार्च 2024"_s, {}, {{2024, 3, 15}}},
        {u"15 مارس 2024"_s, {}, {{2024, 3, 15}}},
        {u"١٥ مارس ٢٠٢٤"_s, {}, {{2024, 3, 15}}},
        {u"15 April 2024, 15 august 2024, 15 Sept 2024"_s, {}, {}},
        {u"31 avril 2024"_s, {}, {}},
        {u"2024年3月15日"_s, {}, {{2024, 3, 15}}},
        {u"２０２４年３月１５日"_s, {}, {{2024, 3, 15}}},
        {u"2024년 3월 15일"_s, {}, {{2024, 3, 15}}},
        {u"2024年13月5日"_s, {}, {}},
        // Sorted by position, whichever pattern found them.
        {u"2024年3月1日, 2. Mai 2024, 2024. 6. 3."_s, {}, {{2024, 3, 1}, {2024, 5, 2}, {2024, 6, 3}}},
    };
    // One calendar is enough: a year in front or a month in words leaves no day order to choose.
    for (const auto &c : cases) {
        EXPECT_EQ(days(isoDates(c.text, dayFirstParis)), c.iso) << c.text.toStdString();
        EXPECT_EQ(days(worldDates(c.text, dayFirstParis)), c.world) << c.text.toStdString();
    }
}

TEST(DateReaders, NumbersInAnyScript)
{
    // The value must fit a signed 64-bit integer: 9223372036854775807 is read, and one more gives
    // no value instead of wrapping round. An empty text, a sign, a fraction, a Chinese numeral or
    // a digit with a combining mark gives none either.
    const struct
    {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        {u"2024"_s, 2024},
        {u"007"_s, 7},
        {u"٢٠٢٤"_s, 2024},
        {u"२०२४"_s, 2024},
        {u"２０２４"_s, 2024},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max()},
        {u"9223372036854775808"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"-1"_s, std::nullopt},
        {u"½"_s, std::nullopt},
        {u"十"_s, std::nullopt},
        {u"1\u0301"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(number(c.text), c.value) << c.text.toStdString();
}

TEST(DateReaders, MonthTableHoldsTheWorldsWordsWithoutEnglish)
{
    const QHash<QString, int> &table = monthNames();
    EXPECT_EQ(table.size(), 157);
    // Month 0 marks a word that must be missing, since real months run from 1 to 12 and the lookup
    // below falls back to 0. That covers "april", which German shares with English.
    const struct
    {
        QString word;
        int month;
    } cases[] = {
        {u"märz"_s, 3},    {u"jänner"_s, 1}, {u"mai"_s, 5},  {u"maj"_s, 5},      {u"out"_s, 10},
        {u"février"_s, 2}, {u"mayıs"_s, 5},  {u"मार्च"_s, 3}, {u"أكتوبر"_s, 10},  {u"grudnia"_s, 12},
        {u"april"_s, 0},   {u"may"_s, 0},    {u"sept"_s, 0}, {u"december"_s, 0}, {u"марта"_s, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.value(c.word, 0), c.month) << c.word.toStdString();
}

TEST(DateReaders, ShopDatesWithTwoDigitYearsAndMalayMonths)
{
    // Two-digit years can land in either century: 18 is 2018 and 99 is 1999.
    const struct
    {
        QString text;
        // The caller hands in the order, so 10/03/18 is 10 March with true and 3 October with
        // false. A month word needs no order: 02-JAN-18 is 2 January even with false.
        bool dayFirst;
        QList<QDate> found;
    } cases[] = {
        {u"29/03/18 13:24"_s, true, {{2018, 3, 29}}},
        {u"Date: 10/03/18"_s, true, {{2018, 3, 10}}},
        {u"Date: 10/03/18"_s, false, {{2018, 10, 3}}},
        {u"Date: 10/03/18."_s, true, {{2018, 3, 10}}},
        {u"02-01-18 and 11.03.18"_s, true, {{2018, 1, 2}, {2018, 3, 11}}},
        {u"31/12/99"_s, true, {{1999, 12, 31}}},
        {u"02-JAN-18"_s, false, {{2018, 1, 2}}},
        {u"18 Mac 2018, 5-Ogos-18, 1 Dis 2017"_s, true, {{2018, 3, 18}, {2018, 8, 5}, {2017, 12, 1}}},
        {u"7 julai 18 and 02JAN18"_s, true, {{2018, 7, 7}, {2018, 1, 2}}},
        // Left to the other readers, or no date at all: four-digit years with English or world month words, mixed
        // separators, dots between short parts, a time after a day and month, a day the calendar lacks.
        {u"18 Mar 2018, 15 März 2024, 02-JAN-2018"_s, true, {}},
        {u"10/03-18, 1.2.18, 12 Jan 18:30, 31/04/18, 12/03/2018"_s, true, {}},
        // A till pads day and month alike: one digit beside a padded one was clipped by the scan.
        {u"(9/06/17) RECEIPT 19/06/17 and 5/1/17, 06/9/17"_s, true, {{2017, 6, 19}, {2017, 1, 5}}},
    };
    // In the last row 9/06/17 and 06/9/17 are dropped for their uneven padding, while 5/1/17, with
    // neither part padded, is kept as 5 January.
    for (const auto &c : cases)
        EXPECT_EQ(days(shortDates(c.text, c.dayFirst, dayFirstParis)), c.found) << c.text.toStdString();
}

TEST(DateReaders, MisreadDatesArePutRightInPlace)
{
    // A digit is changed where the date is impossible as printed: month 62 becomes 02 and year
    // 2617 becomes 2017. The 6s in 16/06/2026 stay, because that is a date already. Letters are
    // swapped one for one, as in 2S-1O to 25-10, so the text keeps its length.
    const struct
    {
        QString text;
        QString repaired;
    } cases[] = {
        // Letters that look like digits, where day and month each hold a digit.
        {u"Date:D2/O2/17 19346"_s, u"Date:02/02/17 19346"_s},
        {u"O6/C2/2016 20:01"_s, u"06/02/2016 20:01"_s},
        {u"1l/O5/18 and 2S-1O-2018"_s, u"11/05/18 and 25-10-2018"_s},
        // A 6 where only a 0 makes a date.
        {u"19/62/2018 16:45"_s, u"19/02/2018 16:45"_s},
        {u"Date: 30/09/2617"_s, u"Date: 30/09/2017"_s},
        // Left alone: words, codes, parts without a digit ("Il"), other scripts' digits, dates that are dates already.
        {u"SO/OD/18, AB12/O3/18, OS/IO/2018"_s, u"SO/OD/18, AB12/O3/18, OS/IO/2018"_s},
        {u"ID: O6/C2/2016X, १२/०५/२०२४"_s, u"ID: O6/C2/2016X, १२/०५/२०२४"_s},
        {u"16/06/2026, 25/12/2023"_s, u"16/06/2026, 25/12/2023"_s},
    };
    // The whole text is compared, which shows that what surrounds a date, such as "19346" or a
    // time, is left as it was.
    for (const auto &c : cases)
        EXPECT_EQ(repairedDates(c.text), c.repaired) << c.text.toStdString();
}

TEST(DateReaders, DayOrderFromTheCountryOfThePaper)
{
    // Here the evidence is for day first: a currency, a tax or company word, or a date that fits
    // one way. "£4.20" makes 10/03/2018 a 10 March, while a bare "5.00" leaves the order open.
    const struct
    {
        QString text;
        std::optional<bool> dayFirst;
    } cases[] = {
        {u"Total (RM) 12.00\n10/03/2018"_s, true},
        {u"GST Reg No. 000123\n10/03/18"_s, true},
        {u"Kedai Runcit Sdn. Bhd.\n10-03-2018"_s, true},
        {u"Summe 12,00 €\n10.03.2018"_s, true},
        {u"Total £4.20 10/03/2018"_s, true},
        // The paper's own numbers outweigh its country; an American address keeps its own order.
        {u"RM 5.00 03/25/2018"_s, false},
        {u"Acme Inc., Austin, TX 78701\nVAT 0.00 03/04/2018"_s, std::nullopt},
        {u"Paid 5.00 on 10/03/2018"_s, std::nullopt},
        // A two-digit-year date proves the order as well as a long one.
        {u"13/03/18 then 10/03/2018"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paperDayFirst(numericMatches(c.text), c.text), c.dayFirst) << c.text.toStdString();
}
