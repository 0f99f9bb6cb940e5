// Tax pack periods and their papers: titles, date tests, months back, the papers of a period and the year lists.
#include "Exports/Papers.h"
#include "Exports/TaxPack.h"
#include "Support/InLocale.h"
#include "Support/InTimeZone.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using TaxPack::Period;
using test::filed;
using test::filedOn;

TEST(TaxPackPeriod, TitlesAndPackNames)
{
    // The month title holds a month name, so the locale is fixed before any title is asked for.
    const test::InLocale english(u"en_US"_s);
    struct Case
    {
        Period period;
        QString title;
        QString packName;
    };
    // A financial year is named by the year it starts in, followed by the last two digits of the
    // next: 2099 is followed by 2100, written "00", and 2008 by a padded "09". A month number
    // outside the calendar has no name and falls back to "2025-13". Month packs are called
    // "Receipts", the two kinds of year "Tax pack".
    const QList<Case> cases{
        {Period::calendar(2025), u"2025"_s, u"Tax pack 2025"_s},
        {Period::financial(2025), u"FY 2025–26"_s, u"Tax pack FY 2025–26"_s},
        {Period::financial(2099), u"FY 2099–00"_s, u"Tax pack FY 2099–00"_s},
        {Period::financial(2008), u"FY 2008–09"_s, u"Tax pack FY 2008–09"_s},
        {Period::month(2025, 4), u"April 2025"_s, u"Receipts April 2025"_s},
        {Period::month(2025, 13), u"2025-13"_s, u"Receipts 2025-13"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.period.title(), c.title);
        EXPECT_EQ(c.period.packName(), c.packName);
        EXPECT_EQ(c.period.isMonth(), c.period.kind() == Period::Kind::month);
    }
}

TEST(TaxPackPeriod, ContainsReadsYearAndMonthOfThePaperDate)
{
    struct Case
    {
        Period period;
        QString date;
        bool contains;
    };
    // A financial year runs from April to March, so 2024 takes 2025-03 and 2025 starts with
    // 2025-04. The day plays no part. An empty date or a year that is not all digits lies in no
    // period. A bare "2025" counts as January for a financial year, yet Period::month(2025, 1)
    // does not contain it: a month needs a month in the date.
    const QList<Case> cases{
        {Period::calendar(2025), u"2025-01-01"_s, true},   {Period::calendar(2025), u"2025-12"_s, true},
        {Period::calendar(2025), u"2024-12-31"_s, false},  {Period::calendar(2025), u""_s, false},
        {Period::calendar(2025), u"20x5-01-01"_s, false},  {Period::financial(2024), u"2025-03-31"_s, true},
        {Period::financial(2025), u"2025-03-31"_s, false}, {Period::financial(2025), u"2025-04-01"_s, true},
        {Period::financial(2025), u"2026-03"_s, true},     {Period::financial(2025), u"2026-04"_s, false},
        {Period::financial(2024), u"2025"_s, true}, // a bare year counts as January
        {Period::financial(2025), u"2025"_s, false},       {Period::month(2025, 4), u"2025-04"_s, true},
        {Period::month(2025, 4), u"2025-04-30"_s, true},   {Period::month(2025, 4), u"2025-05-01"_s, false},
        {Period::month(2025, 4), u"2024-04-01"_s, false},  {Period::month(2025, 1), u"2025"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.period.contains(c.date), c.contains)
            << c.period.title().toStdString() << " " << c.date.toStdString();
}

TEST(TaxPackPeriod, MonthAgoCountsCalendarMonthsInTheCurrentZone)
{
    // The month is that of the local day, so the zone must be set before monthAgo is called.
    const test::InTimeZone zone("America/New_York");
    struct Case
    {
        QDateTime from;
        int ago;
        Period month;
    };
    // Going back from 31 March must give February, although February has no 31st. Thirteen months
    // back from January 2025 crosses two year ends: twelve lead to January 2024 and one more to
    // December 2023.
    const QList<Case> cases{
        {filedOn(2025, 3, 31), 1, Period::month(2025, 2)},
        {filedOn(2025, 1, 15), 0, Period::month(2025, 1)},
        {filedOn(2025, 1, 15), 1, Period::month(2024, 12)},
        {filedOn(2025, 1, 15), 13, Period::month(2023, 12)},
        // 02:00 UTC on 1 May is still 30 April in New York.
        {QDateTime(QDate(2025, 5, 1), QTime(2, 0), Qt::UTC), 0, Period::month(2025, 4)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Period::monthAgo(c.ago, c.from), c.month) << c.from.toString(Qt::ISODate).toStdString();
}

TEST(TaxPackPeriod, EqualityAndHashingFollowCaseAndPayload)
{
    // Five periods go in and four stay, because April is there twice. The calendar and the
    // financial year share the number 2025 and stay apart by their kind alone.
    const QSet<Period> periods{Period::calendar(2025), Period::financial(2025), Period::month(2025, 4),
                               Period::month(2025, 4), Period::month(2025, 5)};
    EXPECT_EQ(periods.size(), 4);
    EXPECT_NE(Period::calendar(2025), Period::financial(2025));
    EXPECT_EQ(Period::month(2025, 4), Period::month(2025, 4));
}

TEST(TaxPack, EntriesOfAPeriodArePackPapersPresentOncePerDestinationInDateOrder)
{
    test::TempFolder folder;
    // It is filed in 2025 but stamped 2024. The stamp decides, so the paper belongs to the periods
    // of 2024.
    const HistoryEntry march = filed(folder, {.name = u"ACME invoice 2024-03-15.pdf"_s, .filed = filedOn(2025, 5, 2)});
    const HistoryEntry monthOnly = filed(folder, {.name = u"Rent 2024-03.pdf"_s, .kind = FileCategory::receipt});
    const HistoryEntry statement =
        filed(folder, {.name = u"Bank 2024-01-01 to 2024-03-31.pdf"_s, .kind = FileCategory::bankStatement});
    // The repeat has a new id but the same destination, so the file may be packed only once.
    HistoryEntry movedAgain = march;
    movedAgain.id = QUuid::createUuid();
    // Every paper left out below is dated in 2024, so its date cannot be what excludes it. The
    // papers to be kept stand out of date order, so the result also shows the sorting.
    const QList<HistoryEntry> history{
        march,
        movedAgain,
        filed(folder, {.name = u"Undone invoice 2024-02-01.pdf"_s, .undone = true}),
        filed(folder, {.name = u"Gone invoice 2024-02-02.pdf"_s, .gone = true}),
        filed(folder, {.name = u"Holiday 2024-02-03.jpg"_s, .kind = FileCategory::photo}),
        filed(folder, {.name = u"No kind 2024-02-04.pdf"_s, .kind = std::nullopt}),
        filed(folder, {.name = u"Contract 2024-02-05.pdf"_s, .kind = FileCategory::contract}),
        monthOnly,
        statement,
    };
    // The order is 2024-01-01, 2024-03, 2024-03-15: a range sorts by its first day and a bare
    // month before the days in it.
    EXPECT_EQ(TaxPack::entries(history, 2024), (QList<HistoryEntry>{statement, monthOnly, march}));
    // April 2023 to March 2024 holds the same three papers.
    EXPECT_EQ(TaxPack::entries(history, Period::financial(2023)), (QList<HistoryEntry>{statement, monthOnly, march}));
    // The statement reaches to 31 March but counts by its first day, in January, and so is not a
    // paper of March.
    EXPECT_EQ(TaxPack::entries(history, Period::month(2024, 3)), (QList<HistoryEntry>{monthOnly, march}));
    // All these papers were filed in 2025, but a filing day counts only where the name has no
    // stamp.
    EXPECT_TRUE(TaxPack::entries(history, 2025).isEmpty());
    EXPECT_TRUE(TaxPack::entries({}, 2024).isEmpty());
}

TEST(TaxPack, AFileMovedOnKeepsOnlyItsLaterEntry)
{
    test::TempFolder folder;
    const HistoryEntry first = filed(folder, {.name = u"Old/Bill 2024-06-01.pdf"_s});
    const HistoryEntry later = filed(folder, {.name = u"New/Bill 2024-06-01.pdf"_s});
    // Both files were written by filed(). Removing the first leaves the state after a second move:
    // the earlier entry points to a place where nothing lies, and the presence check drops it.
    QFile::remove(first.to.path());
    EXPECT_EQ(TaxPack::entries({first, later}, 2024), QList<HistoryEntry>{later});
}

TEST(TaxPack, YearListsCountEveryPackPaperNotUndoneNewestFirst)
{
    test::TempFolder folder;
    // C is gone from disk but still counts here, unlike in entries(); D is undone and E is a
    // photo, so 2019 and 2018 must not appear.
    const QList<HistoryEntry> history{
        filed(folder, {.name = u"A 2025-03-31.pdf"_s}),
        filed(folder, {.name = u"B 2025-04-01.pdf"_s, .kind = FileCategory::taxDocument}),
        filed(folder, {.name = u"C 2023-07-01.pdf"_s, .gone = true}),
        filed(folder, {.name = u"D 2019-05-01.pdf"_s, .undone = true}),
        filed(folder, {.name = u"E 2018-05-01.jpg"_s, .kind = FileCategory::photo}),
        filed(folder, {.name = u"F 2025-01-01.pdf"_s, .kind = FileCategory::receipt}),
    };
    // A, B and F all fall in 2025, which is listed once.
    EXPECT_EQ(TaxPack::years(history), (QList<qint64>{2025, 2023}));
    // The same papers spread differently: A and F lie before April 2025 and give 2024, B gives
    // 2025, and C, of July 2023, gives 2023.
    EXPECT_EQ(TaxPack::financialYears(history), (QList<qint64>{2025, 2024, 2023}));
    EXPECT_TRUE(TaxPack::years({}).isEmpty());
    EXPECT_TRUE(TaxPack::financialYears({}).isEmpty());
}

TEST(TaxPack, PaperFiledLateOnTheLastDayOfMarchBelongsToTheFinancialYearBefore)
{
    // The name below has no stamp, so the local filing day decides, and it depends on this zone.
    const test::InTimeZone zone("Europe/London");
    test::TempFolder folder;
    // 22:30 UTC is 23:30 in London on 31 March 2025 (summer time began on the 30th).
    const HistoryEntry late =
        filed(folder, {.name = u"Plain.pdf"_s, .filed = QDateTime(QDate(2025, 3, 31), QTime(22, 30), Qt::UTC)});
    // An hour later it would be 1 April in London and the paper would move to financial year 2025.
    // Both calls must read the date in the same way, or a listed year could turn out empty.
    EXPECT_EQ(TaxPack::entries({late}, Period::financial(2024)), QList<HistoryEntry>{late});
    EXPECT_EQ(TaxPack::financialYears({late}), QList<qint64>{2024});
}

} // namespace
} // namespace pellam
