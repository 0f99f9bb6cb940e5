// How the insight cards word counts, money, percentages, days, months and sizes, in American and British English.
#include "Insights/Wording.h"
#include "Support/InLocale.h"
#include "Support/InTimeZone.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::Insights;
using namespace Qt::Literals::StringLiterals;

namespace {

// The singular is for exactly 1; 0 and -1 take the plural. 12345 stays without a comma even in
// American English, where a number formatted for the locale would have one.
TEST(InsightWording, PluralWritesPlainDigits)
{
    const struct
    {
        qint64 count;
        const char *text;
    } rows[] = {{1, "1 bill"}, {0, "0 bills"}, {2, "2 bills"}, {-1, "-1 bills"}, {12345, "12345 bills"}};
    const test::InLocale locale(u"en_US"_s);
    for (const auto &row : rows)
        EXPECT_EQ(plural(row.count, u"bill"_s, u"bills"_s), QString::fromUtf8(row.text)) << row.count;
}

TEST(InsightWording, MoneyHasNoDecimalsWhenWholeElseTwo)
{
    // Whether an amount is whole is decided before rounding: 12 gives "$12", but 12.001 gives
    // "$12.00". The locale chooses the symbol, so US dollars are "$" in American and "US$" in
    // British English.
    const struct
    {
        const char *locale;
        double amount;
        const char *currency;
        const char *text;
    } rows[] = {
        {"en_US", 12, "USD", "$12"},
        {"en_US", 12.5, "USD", "$12.50"},
        {"en_US", 12.001, "USD", "$12.00"},
        {"en_US", 1499, "INR", "₹1,499"},
        {"en_US", 1499.99, "INR", "₹1,499.99"},
        {"en_US", -3.5, "EUR", "-€3.50"},
        {"en_US", 1234567, "GBP", "£1,234,567"},
        // Two decimals even where the currency has none of its own.
        {"en_US", 0.5, "JPY", "¥0.50"},
        {"en_GB", 12, "GBP", "£12"},
        {"en_GB", 12.5, "EUR", "€12.50"},
        {"en_GB", 40, "USD", "US$40"},
        {"en_GB", 2.25, "INR", "₹2.25"},
        // Not a code: the number and the text as given.
        {"en_US", 12.5, "euro", "12.50 euro"},
        {"en_US", 3, "", "3 "},
    };
    // An empty currency still leaves the space after the number, as in "3 ".
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.locale) + ' ' + row.currency + ' ' + std::to_string(row.amount));
        // Made anew for each row and before money() is called, because the locale isn't an
        // argument but is taken from the surroundings.
        const test::InLocale locale(QString::fromLatin1(row.locale));
        EXPECT_EQ(money(row.amount, QString::fromLatin1(row.currency)), QString::fromUtf8(row.text));
    }
}

// The argument is a fraction of 1, not a number of percent, and is rounded to the nearest whole:
// 0.426 gives 43%.
TEST(InsightWording, PercentIsWhole)
{
    const test::InLocale locale(u"en_GB"_s);
    EXPECT_EQ(percent(0.42), u"42%"_s);
    EXPECT_EQ(percent(0.426), u"43%"_s);
    EXPECT_EQ(percent(0), u"0%"_s);
    EXPECT_EQ(percent(1), u"100%"_s);
}

// The zone settles which day an instant falls on, and the locale how it is written. 20:00 UTC is
// 01:30 the next morning in Kolkata but 15:00 the same day in New York.
TEST(InsightWording, DaysAndMonthsInTheUserLocaleAndTimeZone)
{
    // 20:00 UTC on 4 March is already 5 March in India.
    const QDateTime instant(QDate(2025, 3, 4), QTime(20, 0), Qt::UTC);
    // March is shortened alike in both locales. September is not, "Sep" against "Sept", so it
    // shows that the short names follow the locale as well.
    const QDateTime september(QDate(2025, 9, 10), QTime(12, 0), Qt::UTC);
    const struct
    {
        const char *locale;
        const char *zone;
        const char *day;
        const char *month;
        const char *shortMonth;
        const char *shortSeptember;
    } rows[] = {
        {"en_US", "Asia/Kolkata", "Mar 5, 2025", "March", "Mar", "Sep"},
        {"en_GB", "Asia/Kolkata", "5 Mar 2025", "March", "Mar", "Sept"},
        {"en_US", "America/New_York", "Mar 4, 2025", "March", "Mar", "Sep"},
        {"en_GB", "Europe/London", "4 Mar 2025", "March", "Mar", "Sept"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.locale) + ' ' + row.zone);
        const test::InLocale locale(QString::fromLatin1(row.locale));
        const test::InTimeZone zone(row.zone);
        EXPECT_EQ(day(instant), QString::fromUtf8(row.day));
        EXPECT_EQ(monthName(instant), QString::fromUtf8(row.month));
        EXPECT_EQ(shortMonthName(instant), QString::fromUtf8(row.shortMonth));
        EXPECT_EQ(shortMonthName(september), QString::fromUtf8(row.shortSeptember));
    }
    // Midnight local time on the first of a month is that month, not the one before in UTC.
    const test::InLocale locale(u"en_GB"_s);
    const test::InTimeZone zone("Europe/London");
    // London's clocks went forward that morning, so 23:00 UTC on 31 March is midnight on 1 April
    // there.
    EXPECT_EQ(monthName(QDateTime(QDate(2024, 3, 31), QTime(23, 0), Qt::UTC)), u"April"_s);
    // A null date gives an empty text, not a formatted default day.
    EXPECT_EQ(day(QDateTime()), QString());
}

// Formatters are kept per locale and time zone: a change between two calls is followed at once, and going back finds
// the first again.
TEST(InsightWording, DaysFollowTheLocaleAndTimeZoneChangedBetweenCalls)
{
    const QDateTime instant(QDate(2025, 3, 4), QTime(20, 0), Qt::UTC);
    // The order of the calls matters. The first pair of locale and zone returns as the third and
    // fifth call, and in between the locale changes alone, then the zone alone; the last step
    // changes both. A formatter kept under just one of the two would give a wrong day or a wrong
    // style.
    const struct
    {
        const char *locale;
        const char *zone;
        const char *day;
    } calls[] = {
        {"en_US", "Asia/Kolkata", "Mar 5, 2025"}, {"en_GB", "Asia/Kolkata", "5 Mar 2025"},
        {"en_US", "Asia/Kolkata", "Mar 5, 2025"}, {"en_US", "America/New_York", "Mar 4, 2025"},
        {"en_US", "Asia/Kolkata", "Mar 5, 2025"}, {"en_GB", "America/New_York", "4 Mar 2025"},
    };
    // The instant is the same in every call, so a difference between two texts can come only from
    // the locale or the zone.
    for (const auto &call : calls) {
        SCOPED_TRACE(std::string(call.locale) + ' ' + call.zone);
        const test::InLocale locale(QString::fromLatin1(call.locale));
        const test::InTimeZone zone(call.zone);
        EXPECT_EQ(day(instant), QString::fromUtf8(call.day));
    }
}

// Units are decimal: 3,100,000,000 bytes are 3.1 GB, where units of 1,024 would give about 2.9.
// Zero is written as a word, and sizes under a thousand are given in bytes.
TEST(InsightWording, ByteTextIsTheFileStyle)
{
    const test::InLocale locale(u"en_US"_s);
    EXPECT_EQ(byteText(3'100'000'000), u"3.1 GB"_s);
    EXPECT_EQ(byteText(12'300'000'000), u"12.3 GB"_s);
    EXPECT_EQ(byteText(0), u"Zero KB"_s);
    EXPECT_EQ(byteText(532), u"532 bytes"_s);
}

} // namespace
