// A gate that lets a fixed number of jobs run at once and queues the rest, first come first served.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoroTask>
#include <QPointer>

#include <coroutine>
#include <deque>
#include <mutex>
#include <utility>

namespace pellam {

// Design note: (1) the number of running jobs plus `free` is the width at all times; (2) `waiting` is not empty
// only while `free` is 0. leave() hands a freed place straight to the oldest waiter (free unchanged), so a job that
// arrives while others wait always queues behind them. A waiter costs no thread: it is a suspended coroutine,
// resumed on its own thread's event loop. Any thread may call run(); the lane is never closed and never fails by
// itself.
class Lane
{
public:
    // `width` at least 1.
    explicit Lane(int width);
    Lane(const Lane &) = delete;
    Lane &operator=(const Lane &) = delete;

    // Waits for a place, awaits `job()` (a callable giving a QCoro::Task), gives the place back whether the job
    // returned or threw, and passes on its value or error unchanged. A waiter stays in line until its turn.
    template <typename Job> auto run(Job job) -> decltype(job())
    {
        co_await enter();
        Place place(*this);
        co_return co_await job();
    }

    // Places free now.
    [[nodiscard]] int free() const;

private:
    struct Entry
    {
        Lane &lane;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}
    };

    // Gives the place back when the job's frame leaves run().
    struct Place
    {
        Lane &lane;
        explicit Place(Lane &held) : lane(held) {}
        ~Place() { lane.leave(); }
        Place(const Place &) = delete;
        Place &operator=(const Place &) = delete;
    };

    Entry enter() { return Entry{*this}; }
    void leave();

    // A suspended job, resumed through the event loop of the thread it waited on.
    struct Waiter
    {
        std::coroutine_handle<> handle;
        QPointer<QAbstractEventDispatcher> home;
    };

    mutable std::mutex m_mutex;
    int m_free;
    std::deque<Waiter> m_waiting;
};

} // namespace pellam
