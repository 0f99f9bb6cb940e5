// The step stopwatch: switch, totals and report format.
#include "Async/Stopwatch.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace std::chrono_literals;

// Checks the step stopwatch through its one shared instance, either by awaiting a timed coroutine
// or by adding fixed durations, and then reads the text report. Since the totals and the switch
// outlive a test, the fixture clears the totals on both sides of each test and turns the switch
// off afterwards.
class StopwatchTest : public testing::Test
{
protected:
    void SetUp() override { Stopwatch::shared().reset(); }
    void TearDown() override
    {
        Stopwatch::on = false;
        Stopwatch::shared().reset();
    }
};

TEST_F(StopwatchTest, OffRecordsNothing)
{
    const int value = test::await(Stopwatch::time("read: PDF", []() -> QCoro::Task<int> { co_return 7; }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Stopwatch::shared().report(), QString());
}

TEST_F(StopwatchTest, FailingStepIsRecordedAndPassedOn)
{
    Stopwatch::on = true;
    auto failing = []() -> QCoro::Task<int> {
        // The unreachable co_return below makes this lambda a coroutine, so the throw surfaces
        // when the task is awaited, not when the lambda is called.
        throw std::runtime_error("broken");
        co_return 0;
    };
    EXPECT_THROW(test::await(Stopwatch::time("read: picture", failing)), std::runtime_error);
    // Only the label is compared, as the measured time varies.
    EXPECT_TRUE(Stopwatch::shared().report().startsWith(u"  read: picture"));
}

TEST_F(StopwatchTest, ReportFormat)
{
    Stopwatch &watch = Stopwatch::shared();
    // Adding directly records without the switch being turned on: 1500 ms and 500 ms give 2.00 s
    // over 2 runs, 1.00 s each.
    watch.add("read: PDF", 1500ms);
    watch.add("read: PDF", 500ms);
    EXPECT_EQ(watch.report(),
              QString::fromUtf8("  read: PDF                             2.00 s in all     2×    1.00 s each"));
}

TEST_F(StopwatchTest, LargestFirstTiesInFirstRecordedOrder)
{
    Stopwatch &watch = Stopwatch::shared();
    // A and C tie at 1 s, so A, added first, must stay ahead of C.
    watch.add("A", 1s);
    watch.add("B", 3s);
    watch.add("C", 1s);
    const QStringList lines = watch.report().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(u"  B "));
    EXPECT_TRUE(lines[1].startsWith(u"  A "));
    EXPECT_TRUE(lines[2].startsWith(u"  C "));
    EXPECT_TRUE(lines[1].endsWith(u"   1.00 s in all     1×    1.00 s each"));
}

TEST_F(StopwatchTest, LongLabelIsNotCut)
{
    const QString label(40, u'l');
    Stopwatch::shared().add(label, 250ms);
    EXPECT_EQ(Stopwatch::shared().report(),
              QString(u"  "_s + label + QString::fromUtf8("    0.25 s in all     1×    0.25 s each")));
    Stopwatch::shared().reset();
    EXPECT_EQ(Stopwatch::shared().report(), QString());
}
