// The async base: blocking work awaited on the thread pools, and sleeps that a cancel token cuts short.
#pragma once

#include "Async/CancelToken.h"
#include "Async/FirstAnswer.h"

#include <QCoroTask>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <variant>

namespace pellam {

// The global pool (QThreadPool::globalInstance()) runs short blocking work: cache look-ups, database work, hashing.
// Untrusted parsers (PDF, zip, XML, RTF, video, the catdoc tools) run on a pool of their own, below the window's
// priority, so hostile files holding every parser thread never make that short work wait. Made once, never destroyed.
QThreadPool &parserPool();

// Awaits `future` and resumes through the awaiting thread's event loop even when it has already finished, so a
// coroutine awaiting pool work never runs on to its end inside its caller: what it emits comes after the caller's
// next line however fast the pool was. Await on a thread with an event loop.
template <typename T> auto finishedLater(QFuture<T> future)
{
    struct Awaiter
    {
        QFuture<T> future;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting)
        {
            // A finished future's watcher is told through a posted event, never at once.
            auto *watcher = new QFutureWatcher<T>();
            QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, awaiting] {
                watcher->deleteLater();
                awaiting.resume();
            });
            watcher->setFuture(future);
        }
        T await_resume() { return future.result(); }
    };
    return Awaiter{std::move(future)};
}

// Runs `work` on `pool` and resumes the awaiting coroutine on its own thread, always through its event loop, with the
// result or with the exception `work` threw, unchanged.
template <typename Work, typename R = std::invoke_result_t<Work>> QCoro::Task<R> onPool(QThreadPool &pool, Work work)
{
    using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    using Outcome = std::variant<Value, std::exception_ptr>;
    Outcome outcome = co_await finishedLater(QtConcurrent::run(&pool, [work = std::move(work)]() -> Outcome {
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
    }));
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
