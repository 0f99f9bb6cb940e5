// A time limit that judges progress: a job on another thread may take as long as a busy computer makes it, but not
// more CPU time than its limit, nor a limit's worth of time without any.
#pragma once

#include "Async/Async.h"
#include "Async/ThreadClock.h"
#include "Async/WithTimeout.h"
#include "Foundation/BootClock.h"

#include <QCoroTask>
#include <QThreadPool>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pellam {

// The watch over one job's thread. The job enters and leaves on its own thread; the watch looks from the thread
// that awaits it. Any thread may call; one lock guards the state.
class ProgressWatch
{
public:
    ProgressWatch(double seconds, ThreadClock::Reader reader);

    // Called by the job on its thread as it starts and as it ends (also when it throws).
    void enter();
    void leave();
    // Whether the job has ended.
    bool ended() const;
    // One look at `now`: true when the job missed its limit, having used that much CPU time or made no progress
    // (no CPU time, or not started) for that long.
    bool missed(BootClock::time_point now);
    // How often the watch looks: an eighth of the limit, between 5 ms and a quarter of a second.
    std::chrono::milliseconds interval() const;

private:
    std::optional<std::chrono::nanoseconds> usedLocked() const;

    const std::chrono::duration<double> m_limit;
    const ThreadClock::Reader m_reader;
    mutable std::mutex m_lock;
    std::optional<ThreadClock::Id> m_thread;
    std::optional<std::chrono::nanoseconds> m_startedAt; // the thread's CPU time when the job entered
    bool m_ended = false;
    std::optional<std::chrono::nanoseconds> m_lastUsed;
    BootClock::time_point m_lastProgress;
};

namespace detail {

// Looks at `watch` every interval on the calling thread (which needs an event loop) until the job ends, and calls
// `missed` once when it misses its limit.
void keepWatching(std::shared_ptr<ProgressWatch> watch, std::function<void()> missed);

} // namespace detail

// Runs the synchronous `job` on `pool` within `seconds`, judged by progress: the caller gets the job's value or its
// own error unchanged, or PellamError::timedOut() as soon as the job has used `seconds` of CPU time on its thread, or
// `seconds` passed without it using any (a stuck job, or one still waiting for a thread); a job only slowed by other
// work runs on. A job that missed runs on and its late answer is dropped. An infinite limit means none; one that is
// not a positive number passes at once. `reader` reads the thread's CPU clock (tests give their own). Must be
// awaited on a thread with an event loop.
template <typename Job, typename R = std::invoke_result_t<Job>>
QCoro::Task<R> withProgressLimit(double seconds, QThreadPool &pool, Job job,
                                 ThreadClock::Reader reader = &ThreadClock::used)
{
    if (!(seconds > 0) || std::isinf(seconds))
        co_return co_await withTimeout(seconds, [&pool, job](CancelToken) { return onPool(pool, job); });
    auto guard = std::make_shared<FirstAnswer<R>>();
    auto watch = std::make_shared<ProgressWatch>(seconds, std::move(reader));
    detail::raceWork<R>(
        guard,
        [&pool, job, watch](CancelToken) {
            return onPool(pool, [job, watch] {
                struct Entered
                {
                    ProgressWatch &watch;
                    ~Entered() { watch.leave(); }
                } entered{*watch};
                watch->enter();
                return job();
            });
        },
        CancelToken());
    detail::keepWatching(watch, [guard] { guard->give(std::make_exception_ptr(PellamError::timedOut())); });
    co_return co_await guard->wait();
}

} // namespace pellam
