// The time limit judged by progress: a job slowed down runs on, one stuck or running away misses.
#include "Async/ProgressLimit.h"
#include "Support/AsyncTest.h"

#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace pellam;
using namespace std::chrono_literals;

namespace {

// How the job's thread seems to use the CPU: as it really does, a little more at every look (a job a busy computer
// slows down), never more (stuck), or far more at every look (running away).
enum class Cpu { real, creeping, still, racing };
// What the job does: answers at once, answers once the watch has looked this many times, sleeps or spins until the
// test ends, or fails.
enum class Job { quick, afterLooks, sleeps, spins, fails };

constexpr int looksBeforeAnswer = 60;

class ProgressLimitTest : public testing::Test
{
protected:
    ProgressLimitTest() { m_pool.setMaxThreadCount(16); }
    ~ProgressLimitTest() override
    {
        // Jobs that missed are still waiting: let every one of them end.
        m_release.cancel();
        m_reads = looksBeforeAnswer;
        m_reads.notify_all();
        m_pool.waitForDone();
    }

    ThreadClock::Reader reader(Cpu cpu)
    {
        if (cpu == Cpu::real)
            return &ThreadClock::used;
        const std::chrono::nanoseconds step = cpu == Cpu::creeping ? 1us : cpu == Cpu::racing ? 1s : 0ns;
        return [this, step](ThreadClock::Id) -> std::optional<std::chrono::nanoseconds> {
            const int reads = ++m_reads;
            m_reads.notify_all();
            return reads * step;
        };
    }

    QCoro::Task<int> run(double seconds, Cpu cpu, Job job)
    {
        return withProgressLimit(
            seconds, m_pool,
            [job, reads = &m_reads, release = m_release] {
                if (job == Job::afterLooks) {
                    for (int seen = *reads; seen < looksBeforeAnswer; seen = *reads)
                        reads->wait(seen);
                } else if (job == Job::sleeps) {
                    (void)release.sleepFor(30s);
                } else if (job == Job::spins) {
                    while (!release.isCancelled()) {
                    }
                } else if (job == Job::fails) {
                    throw std::runtime_error("no text");
                }
                return 7;
            },
            reader(cpu));
    }

    QThreadPool m_pool;
    std::atomic<int> m_reads = 0;
    CancelToken m_release;
};

bool timedOut(const PellamError &error)
{
    return error.kind() == PellamError::Kind::timedOut;
}

} // namespace

TEST_F(ProgressLimitTest, SlowedJobsRunOnStuckOrRunawayJobsMiss)
{
    struct Case
    {
        const char *what;
        double seconds;
        Cpu cpu;
        Job job;
        bool answers;
    };
    // A look comes every 5 ms at a limit of 0.04 s: 60 looks are more than 7 limits of waiting.
    const Case cases[] = {
        {"a quick job answers", 0.04, Cpu::real, Job::quick, true},
        {"a job that keeps using a little CPU runs past its limit", 0.04, Cpu::creeping, Job::afterLooks, true},
        {"a job that uses no CPU for its limit is stuck", 0.04, Cpu::still, Job::afterLooks, false},
        {"a job far past its limit in CPU runs away", 0.04, Cpu::racing, Job::afterLooks, false},
        {"a sleeping job on the real clock is stuck", 0.04, Cpu::real, Job::sleeps, false},
        {"no limit at all", std::numeric_limits<double>::infinity(), Cpu::still, Job::quick, true},
        {"a limit already passed", 0, Cpu::real, Job::sleeps, false},
        {"a spinning job on the real clock uses up its limit", 0.04, Cpu::real, Job::spins, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_reads = 0;
        try {
            EXPECT_EQ(test::await(run(c.seconds, c.cpu, c.job)), 7);
            EXPECT_TRUE(c.answers);
        } catch (const PellamError &error) {
            EXPECT_TRUE(timedOut(error));
            EXPECT_FALSE(c.answers);
        }
    }
}

TEST_F(ProgressLimitTest, TheJobsOwnErrorPassesUnchanged)
{
    EXPECT_THROW(test::await(run(0.04, Cpu::real, Job::fails)), std::runtime_error);
    EXPECT_THROW(test::await(run(std::numeric_limits<double>::infinity(), Cpu::real, Job::fails)), std::runtime_error);
}

TEST(ThreadClock, CountsTheCallingThreadsWork)
{
    const std::optional<ThreadClock::Id> id = ThreadClock::current();
    ASSERT_TRUE(id);
    const std::optional<std::chrono::nanoseconds> before = ThreadClock::used(*id);
    ASSERT_TRUE(before);
    // Work until the clock moves: how long that takes depends on the machine, not whether it comes.
    volatile unsigned sum = 0;
    for (unsigned step = 0; ThreadClock::used(*id) == before; ++step)
        sum = sum + step;
    EXPECT_GT(*ThreadClock::used(*id), *before);
}
