// The lanes of picture jobs: turns in order, time limits, misses, rests and the warm-up rule.
#include "Reading/Pictures/VisionLanes.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace pellam;
using namespace std::chrono_literals;

TEST(Turns, FirstComeFirstServed)
{
    Turns turns(2);
    QList<int> order;
    auto enter = [&](int caller) -> QCoro::Task<> {
        co_await turns.enter();
        order.append(caller);
    };
    QCoro::Task<> first = enter(1);
    QCoro::Task<> second = enter(2);
    QCoro::Task<> third = enter(3);
    QCoro::Task<> fourth = enter(4);
    EXPECT_EQ(order, (QList<int>{1, 2}));
    EXPECT_EQ(turns.taken(), 2);

    // A turn given back passes straight to the oldest waiter.
    turns.leave();
    test::await(std::move(third));
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(fourth.isReady());
    EXPECT_EQ(turns.taken(), 2);

    turns.leave();
    test::await(std::move(fourth));
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4}));

    for (int left = 0; left < 3; ++left)
        turns.leave();
    EXPECT_EQ(turns.taken(), 0);
}

namespace {

enum class Job { answers, fails, hangs };

// A lane with a clock the test moves, and jobs that answer, fail or hang until the test ends.
class LaneTest : public testing::Test
{
protected:
    ~LaneTest() override { m_release.cancel(); }

    QCoro::Task<std::optional<int>> run(Vigil &lane, Job job, bool counts = true,
                                        std::optional<double> seconds = std::nullopt, WarmUp warmUp = WarmUp::wait)
    {
        return Eyes::onOwnThread(
            lane, seconds, counts,
            [job, ran = &m_ran, release = m_release] {
                ++*ran;
                if (job == Job::fails)
                    throw std::runtime_error("no text");
                if (job == Job::hangs)
                    (void)release.sleepFor(30s);
                return 7;
            },
            warmUp);
    }

    BootClock::time_point m_now = BootClock::time_point(1h);
    Vigil m_lane{3, true, LaneTiming{5s, 100ms, 60s}, [this] { return m_now; }};
    std::atomic<int> m_ran = 0;
    CancelToken m_release;
};

} // namespace

TEST_F(LaneTest, MissesRestsAndAnswers)
{
    struct Step
    {
        const char *what;
        Job job;
        bool counts;
        std::optional<double> seconds;
        WarmUp warmUp;
        std::chrono::seconds advance; // the clock moves on before the step
        std::optional<int> result;
        bool ran;
        bool awake;
        int silences;
    };
    const Step steps[] = {
        {"refused before the first answer", Job::answers, true, {}, WarmUp::refuse, 0s, {}, false, true, 0},
        {"the first answer", Job::answers, true, {}, WarmUp::wait, 0s, 7, true, true, 0},
        {"no refusal once answered", Job::answers, true, {}, WarmUp::refuse, 0s, 7, true, true, 0},
        {"one miss leaves the lane awake", Job::hangs, true, {}, WarmUp::wait, 0s, {}, true, true, 1},
        {"an uncounted miss changes nothing", Job::hangs, false, {}, WarmUp::wait, 0s, {}, true, true, 1},
        {"a second miss in a row rests it", Job::hangs, true, {}, WarmUp::wait, 0s, {}, true, false, 2},
        {"resting: nothing at once", Job::answers, true, {}, WarmUp::wait, 59s, {}, false, false, 2},
        {"after the rest one miss rests it again", Job::hangs, true, {}, WarmUp::wait, 2s, {}, true, false, 3},
        {"a job's own failure is an answer", Job::fails, true, {}, WarmUp::wait, 61s, {}, true, true, 3},
        {"after an answer one miss leaves it awake", Job::hangs, true, 0.05, WarmUp::wait, 0s, {}, true, true, 4},
        {"the caller's own limit", Job::answers, true, 0.05, WarmUp::wait, 0s, 7, true, true, 4},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        m_now += step.advance;
        const int ranBefore = m_ran;
        EXPECT_EQ(test::await(run(m_lane, step.job, step.counts, step.seconds, step.warmUp)), step.result);
        EXPECT_EQ(m_ran > ranBefore, step.ran);
        EXPECT_EQ(m_lane.isAwake(), step.awake);
        EXPECT_EQ(m_lane.silences(), step.silences);
        EXPECT_EQ(m_lane.turns().taken(), 0);
    }
}

TEST_F(LaneTest, PatienceAndWarmUpPerLane)
{
    EXPECT_FALSE(m_lane.ready());
    EXPECT_DOUBLE_EQ(m_lane.patience(), 5);
    EXPECT_EQ(test::await(run(m_lane, Job::answers)), 7);
    EXPECT_TRUE(m_lane.ready());
    EXPECT_DOUBLE_EQ(m_lane.patience(), 0.1);

    // Only the words lane keeps the warm-up rule.
    Vigil pictures(4, false);
    EXPECT_EQ(test::await(run(pictures, Job::answers, true, {}, WarmUp::refuse)), 7);
    EXPECT_EQ(Eyes::words().turns().size(), 3);
    EXPECT_EQ(Eyes::pictures().turns().size(), 4);
}

// The lane judges a job by the CPU time of its thread, read through the lane's clock: here one the test drives, which
// creeps on at every look while the job runs (a busy computer slows it) or stands still (the job is stuck).
TEST(LaneProgress, ASlowedJobIsNoMissAStuckOneIs)
{
    constexpr int looksBeforeAnswer = 60;
    // Shared with the stuck job, which may end after the test.
    const auto looks = std::make_shared<std::atomic<int>>(0);
    const auto creeping = std::make_shared<std::atomic<bool>>(true);
    const auto clock = [looks, creeping](ThreadClock::Id) -> std::optional<std::chrono::nanoseconds> {
        const int seen = ++*looks;
        looks->notify_all();
        return *creeping ? seen * 1us : 0ns;
    };
    // A look every 5 ms at a patience of 40 ms: the slowed job answers after more than 7 patiences.
    Vigil lane(3, false, LaneTiming{40ms, 40ms, 60s, clock});
    const auto answerAfterLooks = [looks] {
        for (int seen = *looks; seen < looksBeforeAnswer; seen = *looks)
            looks->wait(seen);
        return 7;
    };

    EXPECT_EQ(test::await(Eyes::onOwnThread(lane, std::nullopt, true, answerAfterLooks)), 7);
    EXPECT_EQ(lane.silences(), 0);

    *creeping = false;
    *looks = 0;
    EXPECT_EQ(test::await(Eyes::onOwnThread(lane, std::nullopt, true, answerAfterLooks)), std::nullopt);
    EXPECT_EQ(lane.silences(), 1);
    EXPECT_TRUE(lane.isAwake());
    EXPECT_EQ(lane.turns().taken(), 0);

    // The stuck job still waits on the pool: let it end.
    *looks = looksBeforeAnswer;
    looks->notify_all();
}
