// Resolving the season from the month and the hemisphere.
#include "Look/Seasons.h"

#include <gtest/gtest.h>

using namespace pellam;

namespace {

// Noon on a day of 2026, so the rows differ in month and day alone and sit far from midnight.
QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(12, 0));
}

} // namespace

// An explicit choice comes back unchanged whatever the date. Automatic takes the month's season
// and turns it round for a southern region: 15 March is spring in DE and autumn in AU. No region
// counts as northern, and so does lower-case "au", which is why 1 June gives summer there.
TEST(Season, ResolvesAutomaticByMonthAndHemisphere)
{
    const struct
    {
        Season choice;
        QDateTime on;
        std::optional<QString> region;
        Season expected;
    } rows[] = {
        {Season::automatic, day(3, 15), QStringLiteral("DE"), Season::spring},
        {Season::automatic, day(3, 15), QStringLiteral("AU"), Season::autumn},
        {Season::automatic, day(12, 1), QStringLiteral("AU"), Season::summer},
        {Season::automatic, day(2, 28), std::nullopt, Season::winter},
        {Season::automatic, day(7, 4), QStringLiteral("BR"), Season::winter},
        {Season::automatic, day(10, 31), QStringLiteral("US"), Season::autumn},
        {Season::automatic, day(6, 1), QStringLiteral("au"), Season::summer},
        {Season::summer, day(1, 1), QStringLiteral("AU"), Season::summer},
        {Season::winter, day(7, 1), std::nullopt, Season::winter},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.on.toString(Qt::ISODate).toStdString() + " " + row.region.value_or("none").toStdString());
        EXPECT_EQ(row.choice.resolved(row.on, row.region), row.expected);
    }
}

TEST(Season, RawValuesAndSouthernRegions)
{
    EXPECT_EQ(Season::allCases().size(), 5u);
    EXPECT_EQ(Season::allCases()[0], Season::automatic);
    EXPECT_EQ(Season::fromRawValue(u"autumn"), Season::autumn);
    // Raw values match by exact case.
    EXPECT_FALSE(Season::fromRawValue(u"Autumn").has_value());
    // The codes are upper-case and compared exactly, in line with the "au" row of the test above.
    EXPECT_EQ(Season::southern().size(), 22);
    EXPECT_TRUE(Season::southern().contains("PG"));
    EXPECT_FALSE(Season::southern().contains("au"));
}
