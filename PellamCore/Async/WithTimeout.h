// The one time limit of the engine: work and a timer race, and the caller gets whichever ends first.
#pragma once

#include "Async/Async.h"
#include "Foundation/PellamError.h"

#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>

namespace pellam {

namespace detail {

template <typename T, typename Work>
QCoro::Task<> raceWork(std::shared_ptr<FirstAnswer<T>> guard, Work work, CancelToken token)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await work(token);
            guard->give(std::monostate{});
        } else {
            guard->give(co_await work(token));
        }
    } catch (...) {
        guard->give(std::current_exception());
    }
}

} // namespace detail

// Runs `work(token)` (a callable giving QCoro::Task<T>) against a timer of `seconds`. The caller gets the work's
// value or its own error unchanged, or PellamError::timedOut() as soon as the limit passes; the work's token is then
// cancelled and its late answer dropped. Cancelling nothing else: the work runs on until it notices the token.
// An infinite limit means no limit; one that is not a positive number passes at once: only work that answers
// before it first suspends wins. Must be awaited on a thread with an event loop.
template <typename Work, typename T = typename std::invoke_result_t<Work, CancelToken>::value_type>
QCoro::Task<T> withTimeout(double seconds, Work work)
{
    auto guard = std::make_shared<FirstAnswer<T>>();
    const CancelToken token;
    detail::raceWork<T>(guard, std::move(work), token);

    // A limit already passed is not raced against a timer, which quick work on another thread would sometimes beat:
    // only work that answered while it was started counts.
    if (!(seconds > 0)) {
        if (guard->give(std::make_exception_ptr(PellamError::timedOut())))
            token.cancel();
    } else if (!std::isinf(seconds)) {
        const auto limit = std::chrono::milliseconds(std::llround(seconds * 1000));
        QTimer::singleShot(limit, Qt::PreciseTimer, [guard, token] {
            if (guard->give(std::make_exception_ptr(PellamError::timedOut())))
                token.cancel();
        });
    }
    co_return co_await guard->wait();
}

} // namespace pellam
