// The async base: the time limit, the first-answer guard, pool work and cancellable sleeps.
#include "Async/WithTimeout.h"
#include "Support/AsyncTest.h"
#include "Support/SettledEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace std::chrono_literals;

namespace {

// Work on the pool that spins until cancelled, or for `most` at most; tells whether it saw the cancel.
QCoro::Task<bool> spinUntilCancelled(CancelToken token, std::chrono::milliseconds most, std::atomic<bool> *sawCancel)
{
    co_return co_await onPool([token, most, sawCancel] {
        const bool slept = token.sleepFor(most);
        *sawCancel = !slept;
        return slept;
    });
}

bool isTimedOut(const PellamError &error)
{
    return error.kind() == PellamError::Kind::timedOut;
}

} // namespace

TEST(WithTimeout, WorkInTimeGivesItsValueAndIsNotCancelled)
{
    CancelToken seen;
    auto work = [&seen](CancelToken token) -> QCoro::Task<int> {
        seen = token;
        co_await sleep(50ms);
        co_return 42;
    };
    EXPECT_EQ(test::await(withTimeout(5.0, work)), 42);
    EXPECT_FALSE(seen.isCancelled());
}

TEST(WithTimeout, HangingWorkTimesOutNearTheLimitAndIsCancelled)
{
    std::atomic<bool> sawCancel = false;
    QElapsedTimer clock;
    clock.start();
    try {
        test::await(
            withTimeout(0.3, [&sawCancel](CancelToken token) { return spinUntilCancelled(token, 10s, &sawCancel); }));
        FAIL() << "no time-out";
    } catch (const PellamError &error) {
        EXPECT_TRUE(isTimedOut(error));
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 350);
    // The work was asked to stop: it notices soon after, far before its own 10 s.
    for (int wait = 0; wait < 200 && !sawCancel; ++wait)
        QThread::msleep(5);
    EXPECT_TRUE(sawCancel);
}

TEST(WithTimeout, FailuresInsideTheWorkPassThroughUnchanged)
{
    auto failing = [](CancelToken) -> QCoro::Task<int> {
        throw std::invalid_argument("bad input");
        co_return 0;
    };
    try {
        test::await(withTimeout(5.0, failing));
        FAIL() << "no failure";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "bad input");
    }

    // An inner limit that runs out first reaches the caller as the work's own error.
    auto inner = [](CancelToken) -> QCoro::Task<int> {
        co_return co_await withTimeout(0.05, [](CancelToken token) -> QCoro::Task<int> {
            co_await sleep(5s, token);
            co_return 1;
        });
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(test::await(withTimeout(5.0, inner)), PellamError);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(WithTimeout, ZeroLimitTimesOutUnlessWorkAnswersAtOnce)
{
    auto slow = [](CancelToken token) -> QCoro::Task<int> {
        co_await sleep(1s, token);
        co_return 1;
    };
    EXPECT_THROW(test::await(withTimeout(0, slow)), PellamError);
    auto immediate = [](CancelToken) -> QCoro::Task<int> { co_return 3; };
    EXPECT_EQ(test::await(withTimeout(-1, immediate)), 3);
    // Work whose answer comes through the event loop, already on its way when the limit is set, still loses to a
    // limit already passed (it used to race a timer of no time, and the event loop took the answer first).
    auto queued = [](CancelToken) -> QCoro::Task<int> {
        auto answer = std::make_shared<FirstAnswer<int>>();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [answer] { answer->give(4); }, Qt::QueuedConnection);
        co_return co_await answer->wait();
    };
    EXPECT_THROW(test::await(withTimeout(0, queued)), PellamError);
}

TEST(WithTimeout, InfiniteLimitMeansNoLimit)
{
    CancelToken seen;
    auto slow = [&seen](CancelToken token) -> QCoro::Task<int> {
        seen = token;
        co_return co_await sleep(50ms, token) ? 5 : -1;
    };
    EXPECT_EQ(test::await(withTimeout(std::numeric_limits<double>::infinity(), slow)), 5);
    EXPECT_FALSE(seen.isCancelled());
    auto immediate = [](CancelToken) -> QCoro::Task<int> { co_return 3; };
    EXPECT_THROW(test::await(withTimeout(-std::numeric_limits<double>::infinity(), slow)), PellamError);
    EXPECT_EQ(test::await(withTimeout(std::nan(""), immediate)), 3);
}

TEST(WithTimeout, WorksForVoid)
{
    bool ran = false;
    test::await(withTimeout(1.0, [&ran](CancelToken) -> QCoro::Task<> {
        ran = true;
        co_return;
    }));
    EXPECT_TRUE(ran);
}

TEST(FirstAnswer, OnlyTheFirstOfManyThreadsIsTaken)
{
    auto guard = std::make_shared<FirstAnswer<int>>();
    std::atomic<int> accepted = 0;
    QList<QThread *> threads;
    for (int index = 0; index < 8; ++index) {
        threads.append(QThread::create([guard, index, &accepted] {
            if (guard->give(index))
                ++accepted;
        }));
        threads.last()->start();
    }
    const int value = test::await([](auto guard) -> QCoro::Task<int> { co_return co_await guard->wait(); }(guard));
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 8);
    EXPECT_FALSE(guard->give(99));
}

TEST(FirstAnswer, AWaiterCountsUntilItsResumptionRuns)
{
    // The end of a test program waits for this count to reach nothing, so it must cover the answer's trip through
    // the event loop, not only the wait for it.
    test::settleBackgroundWork(); // what earlier tests left running
    const int before = awaitedAnswers();
    ASSERT_EQ(before, 0);
    auto guard = std::make_shared<FirstAnswer<int>>();
    auto waiting = [](auto guard) -> QCoro::Task<int> { co_return co_await guard->wait(); }(guard);
    EXPECT_EQ(awaitedAnswers(), before + 1);
    std::thread giver([guard] { guard->give(7); });
    giver.join();
    EXPECT_EQ(awaitedAnswers(), before + 1);
    EXPECT_EQ(test::await(std::move(waiting)), 7);
    EXPECT_EQ(awaitedAnswers(), before);

    auto answered = std::make_shared<FirstAnswer<int>>();
    answered->give(3);
    EXPECT_EQ(test::await([](auto guard) -> QCoro::Task<int> { co_return co_await guard->wait(); }(answered)), 3);
    EXPECT_EQ(awaitedAnswers(), before);
}

TEST(FirstAnswer, RefusesAThreadWithoutAnEventLoop)
{
    bool refused = false;
    std::thread plain([&refused] {
        try {
            FirstAnswer<int> answer;
        } catch (const std::logic_error &) {
            refused = true;
        }
    });
    plain.join();
    EXPECT_TRUE(refused);
    EXPECT_NO_THROW(FirstAnswer<int>());
}

TEST(Async, PoolWorkRunsOffTheEventLoopThreadAndPassesErrors)
{
    QThread *const home = QThread::currentThread();
    QThread *worker = nullptr;
    test::await(onPool([&worker] { worker = QThread::currentThread(); }));
    EXPECT_NE(worker, home);
    EXPECT_THROW(test::await(onPool([]() -> int { throw std::runtime_error("disk"); })), std::runtime_error);

    const QString held = u"a value the work owns, long enough to live on the heap"_s;
    EXPECT_EQ(test::await(onPool([held] { return held + held; })), held + held);
}

// Work that has already finished still resumes its awaiter through the event loop, never inside the caller.
TEST(Async, FinishedWorkResumesOnlyThroughTheEventLoop)
{
    bool resumed = false;
    const auto awaiting = [&resumed]() -> QCoro::Task<int> {
        const int value = co_await finishedLater(QtFuture::makeReadyFuture(7));
        resumed = true;
        co_return value;
    };
    QCoro::Task<int> task = awaiting();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(test::await(std::move(task)), 7);
    EXPECT_TRUE(resumed);
}

TEST(Async, SleepEndsEarlyWhenCancelled)
{
    const CancelToken token;
    QTimer::singleShot(20ms, [token] { token.cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(test::await(sleep(5s, token)));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(test::await(sleep(1ms)));
    EXPECT_FALSE(test::await(sleep(1s, token)));
}
