// A day boundary from today gives the same answers as counting the calendar days of each date, across a clock change.
#include "CardFiles.h"
#include "Insights/DayLine.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;

namespace {

class DayLineTest : public CardTest
{
};

TEST_F(DayLineTest, AgreesWithTheDaysUntilADate)
{
    // Now is ten days before the clocks go forward in London; every half hour from 40 days back to 40 ahead.
    const Insights::Context context = this->context({});
    for (const int days : {-30, -3, 0, 3, 10, 11, 31}) {
        SCOPED_TRACE(days);
        const Insights::DayLine line(context, days);
        for (QDateTime date = now.addDays(-40); date < now.addDays(40); date = date.addSecs(30 * 60))
            ASSERT_EQ(line.reaches(date), context.daysUntil(date) >= days) << date.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DayLineTest, BoundaryIsTheFirstMomentOfTheDay)
{
    const Insights::Context context = this->context({});
    const Insights::DayLine tenDays(context, 10); // 30 March, the day the clocks go forward
    EXPECT_TRUE(tenDays.reaches(at(2025, 3, 30, QTime(0, 0))));
    EXPECT_FALSE(tenDays.reaches(at(2025, 3, 29, QTime(23, 59, 59))));
    const Insights::DayLine elevenDays(context, 11);
    EXPECT_TRUE(elevenDays.reaches(at(2025, 3, 31, QTime(0, 0))));
    EXPECT_FALSE(elevenDays.reaches(at(2025, 3, 30, QTime(23, 59, 59))));
}

TEST_F(DayLineTest, InvalidDateCountsAsToday)
{
    const Insights::Context context = this->context({});
    EXPECT_TRUE(Insights::DayLine(context, 0).reaches(QDateTime()));
    EXPECT_TRUE(Insights::DayLine(context, -3).reaches(QDateTime()));
    EXPECT_FALSE(Insights::DayLine(context, 1).reaches(QDateTime()));
}

} // namespace
