// Threads lowered below the window: the calling thread alone, kept by the threads it starts, never raised; every
// thread of the parser pool from its start.
#include "Async/Async.h"
#include "Async/ThreadPriority.h"

#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <latch>
#include <mutex>
#include <thread>

using namespace pellam;

namespace {

struct Priority
{
    int nice = 0;
    int policy = 0;
    friend bool operator==(const Priority &, const Priority &) = default;
};

Priority ofThisThread()
{
    return {::getpriority(PRIO_PROCESS, id_t(::gettid())), ::sched_getscheduler(0)};
}

} // namespace

TEST(ThreadPriority, LowersTheCallingThreadAndWhatItStarts)
{
    const Priority window = ofThisThread();
    // A thread already below nice 10 stays where it is.
    for (const int startingNice : {window.nice, std::max(window.nice, 15)}) {
        SCOPED_TRACE(startingNice);
        Priority lowered;
        Priority started;
        std::thread([&] {
            ASSERT_EQ(::setpriority(PRIO_PROCESS, id_t(::gettid()), startingNice), 0);
            ThreadPriority::lowerCurrentThread();
            lowered = ofThisThread();
            std::thread([&] { started = ofThisThread(); }).join();
        }).join();
        const Priority expected{std::max(startingNice, ThreadPriority::backgroundNice), SCHED_BATCH};
        EXPECT_EQ(lowered, expected);
        EXPECT_EQ(started, expected);
    }
    EXPECT_EQ(ofThisThread(), window);
}

TEST(ThreadPriority, EveryParserThreadRunsLowered)
{
    const Priority window = ofThisThread();
    const Priority expected{std::max(window.nice, ThreadPriority::backgroundNice), SCHED_BATCH};
    EXPECT_EQ(test::await(onParserPool([] { return ofThisThread(); })), expected);

    // Work handed to the pool directly too (as QtConcurrent's maps do), on every one of its threads at once.
    const int threads = parserPool().maxThreadCount();
    std::latch together(threads);
    std::latch done(threads);
    std::mutex lock;
    QList<Priority> seen;
    for (int i = 0; i < threads; ++i) {
        parserPool().start([&] {
            together.arrive_and_wait();
            {
                const std::lock_guard guard(lock);
                seen.append(ofThisThread());
            }
            done.count_down();
        });
    }
    done.wait();
    EXPECT_EQ(seen, QList<Priority>(threads, expected));
    EXPECT_EQ(ofThisThread(), window);
}
