// What every insight builder asks: files of some kinds, days until a date, words for it, a twelve-month series, and
// the calendar arithmetic under them, in time zones with clock changes.
#include "Insights/Calendar.h"
#include "Insights/Context.h"
#include "Platform/LocalCalendar.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::Insights;
using namespace Qt::Literals::StringLiterals;

namespace {

// The instant of a wall-clock time in a zone.
QDateTime at(const QString &zone, int year, int month, int day, int hour = 12, int minute = 0)
{
    // The result is dereferenced without a check, so a caller must name a date and time that the
    // zone's clocks can show.
    return *LocalCalendar(zone, u"en_GB"_s).at(year, month, day, QTime(hour, minute));
}

// The values are positional and follow the member order of InsightFile, so a member added or moved
// there changes what these slots mean. Left out, the date is a null QDateTime, which the tests use
// for a file without a date.
InsightFile file(const QString &name, std::optional<FileCategory> category, QDateTime date = {}, qint64 size = 0)
{
    return InsightFile{FileUrl::fromPath(u"/home/u/Downloads/"_s + name),
                       category,
                       std::move(date),
                       size,
                       {},
                       std::nullopt,
                       std::nullopt};
}

// Between the two midnights here only 47 hours pass, so dividing seconds by 86,400 would give one
// day; the count has to come from calendar dates.
TEST(InsightCalendar, CountsCalendarDaysAndMonthsAcrossClockChanges)
{
    const QString london = u"Europe/London"_s;
    const Calendar calendar(london);
    EXPECT_EQ(calendar.timeZoneId(), london);
    // Clocks go forward on 30 March 2025: that day has 23 hours.
    EXPECT_EQ(calendar.daysBetween(at(london, 2025, 3, 29, 0), at(london, 2025, 3, 31, 0)), 2);
    EXPECT_EQ(calendar.startOfDay(at(london, 2025, 3, 31, 0, 30)), at(london, 2025, 3, 31, 0));
    // The same midnight read in UTC: after the change London is an hour ahead, so 00:00 on 31
    // March is 23:00 on 30 March.
    EXPECT_EQ(calendar.startOfDay(at(london, 2025, 3, 31, 0, 30))->toUTC().time(), QTime(23, 0));
    EXPECT_EQ(calendar.startOf(QDate(2025, 4, 1)), at(london, 2025, 4, 1, 0));
    // 23:30 UTC is 00:30 in London that night, so the day is the zone's and not the one written in
    // the instant.
    EXPECT_EQ(calendar.dayOf(QDateTime(QDate(2025, 3, 30), QTime(23, 30), Qt::UTC)), QDate(2025, 3, 31));
    EXPECT_EQ(calendar.startOfMonth(at(london, 2025, 4, 17, 9)), at(london, 2025, 4, 1, 0));
    // A day is added on the calendar: noon stays noon although 23 hours pass, where adding 24
    // hours would give 13:00.
    EXPECT_EQ(calendar.addingDays(at(london, 2025, 3, 29, 12), 1), at(london, 2025, 3, 30, 12));
    // A month end clamps.
    EXPECT_EQ(calendar.addingMonths(at(london, 2025, 1, 31), 1), at(london, 2025, 2, 28));
    // Going back clamps as well, to the 29th because 2024 is a leap year.
    EXPECT_EQ(calendar.addingMonths(at(london, 2024, 3, 31), -1), at(london, 2024, 2, 29));
    // Only whole months count: two months from 31 January is 31 March, a day past this date, so
    // the answer is one.
    EXPECT_EQ(calendar.monthsBetween(at(london, 2025, 1, 31), at(london, 2025, 3, 30)), 1);
    // The sign follows the order of the arguments, so a second date that lies earlier gives a
    // negative count.
    EXPECT_EQ(calendar.monthsBetween(at(london, 2025, 5, 1), at(london, 2025, 3, 1)), -2);
    // A null instant gives an empty answer, not some default day, and one null side is enough to
    // leave daysBetween empty.
    EXPECT_FALSE(calendar.startOfDay(QDateTime()));
    EXPECT_FALSE(calendar.daysBetween(QDateTime(), at(london, 2025, 1, 1)));
}

TEST(InsightCalendar, CopiesWorkApart)
{
    const Calendar kolkata(u"Asia/Kolkata"_s);
    Calendar copy = kolkata;
    EXPECT_EQ(copy.timeZoneId(), u"Asia/Kolkata"_s);
    // Assigning a new zone to the copy must leave the calendar it was copied from alone, which the
    // next lines check by name and by result.
    copy = Calendar(u"America/New_York"_s);
    EXPECT_EQ(kolkata.timeZoneId(), u"Asia/Kolkata"_s);
    // 02:00 UTC on 5 March is 21:00 on the 4th in New York and 07:30 on the 5th in Kolkata, so one
    // instant shows which zone a calendar really uses.
    EXPECT_EQ(copy.dayOf(QDateTime(QDate(2025, 3, 5), QTime(2, 0), Qt::UTC)), QDate(2025, 3, 4));
    EXPECT_EQ(kolkata.dayOf(QDateTime(QDate(2025, 3, 5), QTime(2, 0), Qt::UTC)), QDate(2025, 3, 5));
}

TEST(InsightContext, FilesOfKindsKeepTheirOrder)
{
    // The receipt stands between two invoices, so a result grouped by kind would differ from one
    // in file order. The file without a category matches no kind that is asked for.
    const Context context({file(u"a.pdf"_s, FileCategory::invoice), file(u"b.pdf"_s, std::nullopt),
                           file(u"c.pdf"_s, FileCategory::receipt), file(u"d.pdf"_s, FileCategory::invoice),
                           file(u"e.png"_s, FileCategory::photo)},
                          QDateTime::currentDateTimeUtc(), Calendar(u"UTC"_s));
    QStringList names;
    // Receipts are asked for first, yet a.pdf, an invoice, comes out first: the order of the kinds
    // has no say.
    for (const InsightFile *found : context.of({FileCategory::receipt, FileCategory::invoice}))
        names.append(found->url.fileName());
    EXPECT_EQ(names, QStringList({u"a.pdf"_s, u"c.pdf"_s, u"d.pdf"_s}));
    // A kind asked twice lists its files once; kinds in any order give the files' order.
    const QList<const InsightFile *> asked =
        context.of({FileCategory::invoice, FileCategory::photo, FileCategory::invoice, FileCategory::receipt});
    // These are pointers, so the comparison is by address: the entries must be the very files that
    // files() lists, not equal ones.
    EXPECT_EQ(asked, (QList<const InsightFile *>{context.files()[0], context.files()[2], context.files()[3],
                                                 context.files()[4]}));
    EXPECT_EQ(context.of({FileCategory::invoice, FileCategory::invoice}),
              (QList<const InsightFile *>{context.files()[0], context.files()[3]}));
    // No kinds means no files; an empty list is not read as a wish for everything.
    EXPECT_TRUE(context.of({}).isEmpty());
    EXPECT_TRUE(context.of({FileCategory::video}).isEmpty());
    // The context's own files, not copies.
    EXPECT_EQ(context.of({FileCategory::receipt}).value(0), context.files()[2]);
    EXPECT_EQ(context.files().size(), 5);
}

TEST(InsightContext, OnlyKeptFilesAreSeenAndTheirTitlesStillKept)
{
    // The list has a name and outlives the context because addresses of its elements are compared
    // below. It is const, so indexing it does not detach the shared QList storage and the
    // addresses stay the same.
    const QList<InsightFile> given{file(u"a.pdf"_s, FileCategory::invoice), file(u"b.pdf"_s, FileCategory::receipt),
                                   file(u"c.pdf"_s, FileCategory::invoice)};
    // The last argument decides which files are kept: those it returns true for. Here a.pdf is
    // left out.
    const Context context(given, QDateTime::currentDateTimeUtc(), Calendar(u"UTC"_s),
                          [](const InsightFile &one) { return one.url.fileName() != u"a.pdf"_s; });
    EXPECT_EQ(context.files(), (QList<const InsightFile *>{&given[1], &given[2]}));
    // The filter holds for lookups by kind too: a.pdf is an invoice but must not turn up here.
    EXPECT_EQ(context.of({FileCategory::invoice}), QList<const InsightFile *>{&given[2]});
    // a.pdf was filtered out, yet asking for its title must still work and not depend on its being
    // listed.
    EXPECT_EQ(context.title(given[0]), u"a"_s);
    // Positions count kept files, so index 1 is given[2], c.pdf.
    EXPECT_EQ(context.title(*context.files()[1]), u"c"_s);
}

// The wording goes by calendar days first: 0, 1 and -1 have their own words, other past dates stay
// in days however old, and 2 to 60 ahead are days. Beyond that whole months are used, and from 24
// months whole years: 20 May 2027 is 26 months from 15 March 2025, and 26 / 12 gives 2 years.
TEST(InsightContext, WordsForDatesCountCalendarDaysAndMonths)
{
    const struct
    {
        const char *zone;
        QDateTime now;
        QDateTime date;
        // Counted between the starts of the two days in the zone, not from the hours between:
        // 23:00 to 00:30 is 1, and 10:00 to 23:59 on one day is 0.
        int days;
        const char *text;
    } rows[] = {
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 3, 15, 23, 59), 0,
         "today"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 3, 15, 0), 0, "today"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 23), at(u"Europe/London"_s, 2025, 3, 16, 0, 30), 1,
         "tomorrow"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 1), at(u"Europe/London"_s, 2025, 3, 14, 23), -1,
         "yesterday"},
        // Across the spring clock change: 47 hours, still two days.
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 29, 1), at(u"Europe/London"_s, 2025, 3, 31, 0, 30), 2,
         "in 2 days"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 4, 29), 45,
         "in 45 days"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 5, 14), 60,
         "in 60 days"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 6, 3), 80,
         "in 2 months"},
        // 61 days ahead but not two whole months from now itself: still months, at least one.
        {"Europe/London", at(u"Europe/London"_s, 2025, 5, 1, 23), at(u"Europe/London"_s, 2025, 7, 1, 0, 30), 61,
         "in 1 months"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2027, 2, 20), 707,
         "in 23 months"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2027, 5, 20), 796,
         "in 2 years"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2025, 3, 12, 18), -3,
         "3 days ago"},
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 15, 10), at(u"Europe/London"_s, 2024, 2, 9), -400,
         "400 days ago"},
        // The same instants read in another zone fall on other days.
        {"Asia/Kolkata", QDateTime(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC),
         QDateTime(QDate(2025, 3, 15), QTime(19, 0), Qt::UTC), 1, "tomorrow"},
        {"America/New_York", QDateTime(QDate(2025, 3, 15), QTime(3, 0), Qt::UTC),
         QDateTime(QDate(2025, 3, 15), QTime(5, 0), Qt::UTC), 1, "tomorrow"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        // The calendar's zone settles the day. For the Kolkata row 10:00 and 19:00 UTC are 15:30
        // on the 15th and 00:30 on the 16th; for New York 03:00 and 05:00 UTC are 23:00 on the
        // 14th and 01:00 on the 15th.
        const Context context({}, row.now, Calendar(QString::fromLatin1(row.zone)));
        EXPECT_EQ(context.daysUntil(row.date), row.days);
        EXPECT_EQ(context.when(row.date), QString::fromLatin1(row.text));
    }
}

// The days are counted from the calendar days of the two instants, the months from a few month boundaries kept for
// the run: both agree with the calendar's own counting, every few hours across the clock changes of two zones.
TEST(InsightContext, CountsAgreeWithTheCalendarAcrossClockChanges)
{
    // Builds the expected words from the calendar's own month count, so that when() is checked
    // against a separate calculation.
    const auto monthWords = [](int months) {
        // Past 60 days the count can still be one whole month, or less by this reckoning, and the
        // words then say 1.
        const int counted = months >= 2 ? months : 1;
        // Integer division rounds down: 35 months read as 2 years, 36 as 3.
        return counted >= 24 ? u"in "_s + QString::number(counted / 12) + u" years"_s
                             : u"in "_s + QString::number(counted) + u" months"_s;
    };
    const struct
    {
        const char *zone;
        QDateTime now;
    } rows[] = {
        {"Europe/London", at(u"Europe/London"_s, 2025, 3, 29, 23, 30)},
        {"Europe/London", at(u"Europe/London"_s, 2025, 10, 26, 1, 30)},
        // The end of a long month: later months clamp the day.
        {"Europe/London", at(u"Europe/London"_s, 2025, 1, 31, 23, 59)},
        {"America/New_York", at(u"America/New_York"_s, 2025, 3, 9, 1, 59)},
        {"America/New_York", at(u"America/New_York"_s, 2025, 11, 1, 0, 0)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + ' ' + row.now.toString(Qt::ISODate).toStdString());
        const Calendar calendar(QString::fromLatin1(row.zone));
        // There are no files, since the days and the words depend on the current instant and the
        // calendar alone.
        const Context context({}, row.now, calendar);
        // Days are measured from the start of today, while the months further down are measured
        // from the instant itself, as the expected "in 1 months" above needs.
        const QDateTime today = *calendar.startOfDay(row.now);
        // Half-hour steps for twenty days on both sides of an instant near a change or a month
        // end, so day starts and the hours around them are met. ASSERT ends the test at the first
        // mismatch instead of printing hundreds.
        for (QDateTime date = row.now.addDays(-20); date < row.now.addDays(20); date = date.addSecs(30 * 60))
            ASSERT_EQ(context.daysUntil(date), *calendar.daysBetween(today, *calendar.startOfDay(date)))
                << date.toString(Qt::ISODate).toStdString();
        // Seven hours does not divide a day, so the probes drift through the hours. Three years is
        // far enough to pass from months into years at 24.
        for (QDateTime date = row.now.addDays(61); date < row.now.addDays(3 * 366); date = date.addSecs(7 * 3600)) {
            // A probe may still be 60 calendar days off or fewer, where the words are in days;
            // such a probe has no month wording to compare.
            if (context.daysUntil(date) > 60)
                ASSERT_EQ(context.when(date), monthWords(*calendar.monthsBetween(row.now, date)))
                    << date.toString(Qt::ISODate).toStdString();
        }
    }
}

// Where the clocks change at midnight a day starts at 01:00; the next day is still one calendar day on.
TEST(InsightContext, DayThatStartsAfterMidnightIsStillOneDay)
{
    const QString santiago = u"America/Santiago"_s;
    // Clocks go from 00:00 to 01:00 on 7 September 2025.
    const Context context({}, at(santiago, 2025, 9, 7, 1, 30), Calendar(santiago));
    // From 01:00 on the 7th, when that day starts, to midnight on the 8th is 23 hours, which would
    // round down to no days at all.
    EXPECT_EQ(context.daysUntil(at(santiago, 2025, 9, 8, 0, 30)), 1);
    EXPECT_EQ(context.when(at(santiago, 2025, 9, 8, 0, 30)), u"tomorrow"_s);
    EXPECT_EQ(context.daysUntil(at(santiago, 2025, 9, 6, 23, 30)), -1);
    const Context before({}, at(santiago, 2025, 9, 6, 12), Calendar(santiago));
    EXPECT_EQ(before.daysUntil(at(santiago, 2025, 9, 7, 1, 0)), 1);
    // From midnight on the 6th this is 47 hours, because the missing midnight hour falls between,
    // and it must still count as two days.
    EXPECT_EQ(before.daysUntil(at(santiago, 2025, 9, 8, 0, 0)), 2);
}

TEST(InsightContext, TitlesAreTheFilesOwn)
{
    const Context context({file(u"2024-03-05 Electricity bill.pdf"_s, FileCategory::invoice),
                           file(u"Taxi ₹ 450.50.pdf"_s, FileCategory::receipt)},
                          at(u"Europe/London"_s, 2025, 3, 15), Calendar(u"Europe/London"_s));
    // Asked twice, so that an answer kept from the first round has to equal the one first worked
    // out.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(context.title(*context.files()[0]), u"Electricity bill"_s);
        EXPECT_EQ(context.title(*context.files()[1]), u"Taxi"_s);
    }
    // A file that is not one of the context's is titled all the same.
    const InsightFile other = file(u"Lunch $12.75.png"_s, FileCategory::receipt);
    EXPECT_EQ(context.title(other), u"Lunch"_s);
}

TEST(InsightContext, PayeesAreWorkedOutPerVendorText)
{
    const Context context({}, at(u"Europe/London"_s, 2025, 3, 15), Calendar(u"Europe/London"_s));
    // The second round matters for the vendors without a payee as well: having no answer must be
    // repeated as no answer.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(context.payee(u"acme  studio"_s), u"Acme Studio"_s);
        EXPECT_EQ(context.payee(u"Invoice"_s), std::nullopt);
        EXPECT_EQ(context.payee(std::nullopt), std::nullopt);
    }
}

// Zero days is also the answer for a date later today, so a caller that must tell a missing date
// from today has to test the date itself.
TEST(InsightContext, NoDateIsNoDays)
{
    const Context context({}, at(u"Europe/London"_s, 2025, 3, 15), Calendar(u"Europe/London"_s));
    EXPECT_EQ(context.daysUntil(QDateTime()), 0);
    EXPECT_EQ(context.when(QDateTime()), u"today"_s);
}

class MonthSeries : public testing::Test
{
protected:
    // Declared before the context because members are initialised in declaration order and the
    // context's initialiser reads the zone.
    const QString zone = u"Europe/London"_s;
    const Context context{{}, at(zone, 2025, 3, 15, 10), Calendar(zone)};

    QDateTime monthStart(int year, int month) const { return at(zone, year, month, 1, 0); }
};

TEST_F(MonthSeries, TwelveEmptyMonthsEndingWithThisOne)
{
    // Without files the series still has its twelve entries, so a chart can rely on the length and
    // on zeros in the gaps.
    const QList<Insight::Month> months = context.months({});
    ASSERT_EQ(months.size(), 12);
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        // Index 0 is April 2024 and index 11 is March 2025, the month of the context's current
        // instant.
        const QDate first = QDate(2024, 4, 1).addMonths(index);
        EXPECT_EQ(months[index].start, monthStart(first.year(), first.month()));
        EXPECT_EQ(months[index].value, 0);
    }
    // Local midnight, not UTC's: April 2024 starts at 23:00 UTC the day before.
    EXPECT_EQ(months.first().start.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(23, 0), Qt::UTC));
}

TEST_F(MonthSeries, FilesCountInTheirMonthsOnlyWithinTheYear)
{
    // The dates sit on the edges of the window: one minute before it, its first moment, the last
    // minute of the current month and the first moment of the next. The sizes differ, so a file in
    // the wrong month changes the sums.
    const QList<InsightFile> list{
        file(u"twelve months back.pdf"_s, FileCategory::photo, at(zone, 2024, 3, 31, 23, 59)),
        file(u"first moment.pdf"_s, FileCategory::photo, monthStart(2024, 4), 10),
        file(u"april.pdf"_s, FileCategory::photo, at(zone, 2024, 4, 20), 5),
        file(u"june.pdf"_s, FileCategory::photo, at(zone, 2024, 6, 30, 23, 30), 7),
        file(u"this month.pdf"_s, FileCategory::photo, at(zone, 2025, 3, 31, 23, 59), 1),
        file(u"next month.pdf"_s, FileCategory::photo, monthStart(2025, 4), 100),
        file(u"no date.pdf"_s, FileCategory::photo, QDateTime(), 1000),
    };
    QList<const InsightFile *> files;
    // Takes addresses inside the list, which must therefore stay alive and unchanged while the
    // pointers are used. The loop is by reference; a copy would leave dangling pointers.
    for (const InsightFile &each : list)
        files.append(&each);
    const auto values = [](const QList<Insight::Month> &months) {
        QList<double> list;
        for (const Insight::Month &month : months)
            list.append(month.value);
        return list;
    };
    // With no further arguments a file adds one to its month: two in April, one in June, one in
    // March. The last is dated after the current instant but within its month, so it counts.
    EXPECT_EQ(values(context.months(files)), QList<double>({2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The third argument gives the amount a file adds: April is 10 + 5 = 15. The 100 of next month
    // and the 1000 without a date appear nowhere.
    EXPECT_EQ(values(context.months(files, Context::fileDate, [](const InsightFile &f) { return double(f.size); })),
              QList<double>({15, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Another date reader: every file a month earlier.
    const auto monthBefore = [&](const InsightFile &f) {
        // A file without a date must stay without one, so the null date is passed on and left out
        // of the series.
        return f.date.isValid() ? Calendar(zone).addingMonths(f.date, -1).value_or(QDateTime()) : QDateTime();
    };
    // The window stays put while the dates move: the April files fall out before it, June lands in
    // May, 31 March clamps to 28 February, and 1 April becomes 1 March and enters the last month.
    EXPECT_EQ(values(context.months(files, monthBefore)), QList<double>({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

} // namespace
