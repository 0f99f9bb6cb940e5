// The async base: blocking work awaited on the thread pools, and sleeps that a cancel token cuts short.
#pragma once

#include "Async/CancelToken.h"
#include "Async/FirstAnswer.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <exception>
#include <type_traits>
#include <variant>

namespace pellam {

// The global pool (QThreadPool::globalInstance()) runs short blocking work: cache look-ups, database work, hashing.
// Untrusted parsers (PDF, zip, XML, RTF, video, the catdoc tools) run on a pool of their own, below the window's
// priority, so hostile files holding every parser thread never make that short work wait. Made once, never destroyed.
QThreadPool &parserPool();

// Runs `work` on `pool` and resumes the awaiting coroutine on its own thread with the result, or with the exception
// `work` threw, unchanged.
template <typename Work, typename R = std::invoke_result_t<Work>> QCoro::Task<R> onPool(QThreadPool &pool, Work work)
{
    using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    using Outcome = std::variant<Value, std::exception_ptr>;
    Outcome outcome = co_await QtConcurrent::run(&pool, [work = std::move(work)]() -> Outcome {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                return Value{};
            } else {
                return work();
            }
        } catch (...) {
            return std::current_exception();
        }
    });
    if (auto *error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(std::get<Value>(outcome));
}

// Runs `work` on the global pool.
template <typename Work, typename R = std::invoke_result_t<Work>> QCoro::Task<R> onPool(Work work)
{
    return onPool(*QThreadPool::globalInstance(), std::move(work));
}

// Runs an untrusted parser's `work` on the parser pool.
template <typename Work, typename R = std::invoke_result_t<Work>> QCoro::Task<R> onParserPool(Work work)
{
    return onPool(parserPool(), std::move(work));
}

// Suspends for `duration`; true when the whole time passed, false as soon as `token` is cancelled.
QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancelToken token = {});

} // namespace pellam
