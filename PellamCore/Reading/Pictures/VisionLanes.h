// The two lanes every picture job passes, and the timed job: a bounded number at once, a time limit, rests.
#pragma once

#include "Async/Async.h"
#include "Async/ProgressLimit.h"
#include "Foundation/Logging.h"
#include "Foundation/PellamError.h"
#include "Reading/Pictures/Vigil.h"

#include <QCoroTask>
#include <QThreadPool>

#include <optional>
#include <type_traits>
#include <utility>

namespace pellam::Eyes {

// The words lane (3 at once: text recognition) and the pictures lane (4 at once: labels, faces, pages, printed
// codes, photo looks). Made on first use, kept for the life of the process; only the words lane keeps the warm-up
// rule.
Vigil &words();
Vigil &pictures();
// The pool the jobs run on, never the caller's thread. It bounds nothing itself: the lanes admit the jobs, and a
// job that missed its limit runs on here until it ends. Made on first use, never destroyed.
QThreadPool &threads();
// The counted misses of the two lanes since the process started: a diagnostic.
std::pair<int, int> silences();

// What work that keeps its own time limit tells its lane.
template <typename R> struct LaneOutcome
{
    std::optional<R> value;
    bool missed = false; // it ran out of time (or, for the reader tool, gave nothing)
};

// Passes `lane` with `work(limit)` (a callable giving QCoro::Task<LaneOutcome<R>>):
//  1. A resting lane, or a caller the warm-up rule refuses, gets nothing at once and takes no turn.
//  2. Take a turn; the limit is `seconds`, else the lane's patience read now.
//  3. An answer clears the lane's misses; a miss is counted only when `counts`; then the turn is given back.
// Never fails; must be awaited on a thread with an event loop.
template <typename R, typename Work>
QCoro::Task<std::optional<R>> throughLane(Vigil &lane, std::optional<double> seconds, bool counts, WarmUp warmUp,
                                          Work work)
{
    if (!lane.admits(warmUp))
        co_return std::nullopt;
    co_await lane.turns().enter();
    const double limit = seconds.value_or(lane.patience());
    LaneOutcome<R> outcome;
    try {
        outcome = co_await work(limit);
    } catch (const std::exception &error) {
        qCWarning(logReading) << "picture job failed:" << error.what();
    }
    if (!outcome.missed)
        lane.answered();
    else if (counts)
        lane.silent();
    lane.turns().leave();
    co_return std::move(outcome.value);
}

// Runs the synchronous `job` on threads() through `lane`, within the limit judged by progress (withProgressLimit,
// through the lane's CPU clock): a job a busy computer slows is no miss, one that is stuck or runs away is. The
// caller gets the job's value, or nothing after a rest, a refused warm-up, a miss or the job's own failure (which
// counts as an answer). A job that misses its limit runs on and its late result is dropped.
template <typename Job, typename R = std::invoke_result_t<Job>>
QCoro::Task<std::optional<R>> onOwnThread(Vigil &lane, std::optional<double> seconds, bool counts, Job job,
                                          WarmUp warmUp = WarmUp::wait)
{
    return throughLane<R>(
        lane, seconds, counts, warmUp,
        [job = std::move(job), clock = lane.timing().cpuClock](double limit) -> QCoro::Task<LaneOutcome<R>> {
            try {
                co_return LaneOutcome<R>{co_await withProgressLimit(limit, threads(), job, clock), false};
            } catch (const PellamError &error) {
                co_return LaneOutcome<R>{std::nullopt, error.kind() == PellamError::Kind::timedOut};
            } catch (const std::exception &error) {
                qCWarning(logReading) << "picture job failed:" << error.what();
                co_return LaneOutcome<R>{};
            }
        });
}

} // namespace pellam::Eyes
