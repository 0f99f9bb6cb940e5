// A serial executor: one worker thread that runs queued jobs one at a time, in the order they were queued.
#pragma once

#include "Async/FirstAnswer.h"

#include <QCoroTask>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace pellam {

// The owner of a piece of state that lives on the worker thread (a database connection, say) queues every access
// here. Any thread may queue. Jobs must not throw out: post() swallows nothing, so a throwing job ends the program;
// run() hands exceptions to the awaiting coroutine. Destroying the queue runs every job already queued, then joins
// the worker, so queued saves are never dropped at exit.
class SerialQueue
{
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Queues `job` and returns at once.
    void post(std::function<void()> job);

    // Queues `work` and resumes the awaiting coroutine on its own thread with the result or the exception. The job is
    // queued when run() is called, not when it is first awaited, so calls keep their order.
    template <typename Work, typename R = std::invoke_result_t<Work>> QCoro::Task<R> run(Work work)
    {
        auto answer = std::make_shared<FirstAnswer<R>>();
        post([answer, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    answer->give(std::monostate{});
                } else {
                    answer->give(work());
                }
            } catch (...) {
                answer->give(std::current_exception());
            }
        });
        return awaitAnswer(std::move(answer));
    }

    // True on the worker thread: a job that queues a waiting job there would wait for itself.
    [[nodiscard]] bool isCurrent() const;

private:
    template <typename R> static QCoro::Task<R> awaitAnswer(std::shared_ptr<FirstAnswer<R>> answer)
    {
        co_return co_await answer->wait();
    }

    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace pellam
