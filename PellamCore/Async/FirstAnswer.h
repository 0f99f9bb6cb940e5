// Lets exactly one of several competing answers reach one waiting coroutine: the first.
#pragma once

#include "Async/AwaitedAnswers.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace pellam {

// Shared by the waiting coroutine and every racer (hold it in a shared_ptr). give() may be called from any thread,
// any number of times; the waiter is always resumed on the thread that made the guard, through its event loop, so a
// racer never runs the caller's code on its own thread.
template <typename T> class FirstAnswer
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // Throws std::logic_error on a thread without an event dispatcher: the waiter could never be resumed there.
    FirstAnswer() : m_home(QAbstractEventDispatcher::instance(QThread::currentThread()))
    {
        if (!m_home)
            throw std::logic_error("FirstAnswer needs a thread with an event loop");
    }

    // A waiter still here was never answered and never will be: it no longer counts.
    ~FirstAnswer()
    {
        if (m_waiter)
            countAwaitedAnswer(-1);
    }

    FirstAnswer(const FirstAnswer &) = delete;
    FirstAnswer &operator=(const FirstAnswer &) = delete;

    // True when this answer was the first; later answers are dropped.
    bool give(Value value) { return settle(std::move(value)); }
    bool give(std::exception_ptr error) { return settle(std::move(error)); }

    // Awaited once, by the owner.
    auto wait()
    {
        struct Awaiter
        {
            FirstAnswer &guard;
            bool await_ready() const
            {
                std::lock_guard lock(guard.m_mutex);
                return guard.m_answer.has_value();
            }
            bool await_suspend(std::coroutine_handle<> waiter)
            {
                std::lock_guard lock(guard.m_mutex);
                if (guard.m_answer)
                    return false;
                guard.m_waiter = waiter;
                countAwaitedAnswer(1);
                return true;
            }
            T await_resume() { return guard.take(); }
        };
        return Awaiter{*this};
    }

private:
    using Answer = std::variant<Value, std::exception_ptr>;

    bool settle(Answer answer)
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_mutex);
            if (m_answer)
                return false;
            m_answer = std::move(answer);
            waiter = std::exchange(m_waiter, nullptr);
        }
        // Resumed after the lock is let go, never while it is held.
        if (!waiter)
            return true;
        if (!m_home) {
            countAwaitedAnswer(-1);
            return true;
        }
        QMetaObject::invokeMethod(
            m_home.data(),
            [waiter] {
                countAwaitedAnswer(-1);
                waiter.resume();
            },
            Qt::QueuedConnection);
        return true;
    }

    T take()
    {
        std::lock_guard lock(m_mutex);
        if (auto *error = std::get_if<std::exception_ptr>(&*m_answer))
            std::rethrow_exception(*error);
        if constexpr (!std::is_void_v<T>)
            return std::move(std::get<Value>(*m_answer));
    }

    QPointer<QAbstractEventDispatcher> m_home;
    std::mutex m_mutex;
    std::optional<Answer> m_answer;
    std::coroutine_handle<> m_waiter;
};

} // namespace pellam
