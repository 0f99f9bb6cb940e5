// An unbounded queue from work on another thread to one coroutine on the thread that made the queue.
#pragma once

#include "Async/CancelToken.h"
#include "Async/FirstAnswer.h"

#include <QCoroTask>

#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pellam {

// Shared by both sides (hold it in a shared_ptr). Any thread may push and finish; next() is awaited by one coroutine
// at a time on the thread that made the queue (it needs that thread's event loop). Every value is kept until it is
// read, in the order pushed; nothing here fails.
template <typename T> class OutcomeQueue
{
public:
    void push(T value)
    {
        std::vector<T> one;
        one.push_back(std::move(value));
        push(std::move(one));
    }
    // Several values with one wake-up of the reader: each wake-up crosses threads, which costs more than a value.
    void push(std::vector<T> values)
    {
        std::shared_ptr<FirstAnswer<bool>> waiter;
        {
            std::lock_guard lock(m_mutex);
            std::move(values.begin(), values.end(), std::back_inserter(m_values));
            waiter = std::exchange(m_waiter, nullptr);
        }
        if (waiter)
            waiter->give(true);
    }
    // No value follows; the reader gets none once it has read the rest.
    void finish()
    {
        std::shared_ptr<FirstAnswer<bool>> waiter;
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
            waiter = std::exchange(m_waiter, nullptr);
        }
        if (waiter)
            waiter->give(true);
    }

    // The next value, waiting for it when none is there; none once the queue is finished and read, or as soon as
    // `stop` is cancelled.
    QCoro::Task<std::optional<T>> next(CancelToken stop)
    {
        while (!stop.isCancelled()) {
            const auto woken = std::make_shared<FirstAnswer<bool>>();
            if (std::optional<T> value = takeOrWait(woken))
                co_return value;
            if (isFinished())
                co_return std::nullopt;
            const int callback = stop.onCancel([woken] { woken->give(false); });
            co_await woken->wait();
            stop.removeCallback(callback);
        }
        co_return std::nullopt;
    }

private:
    // The first value, or none and `woken` set as the waiter (unless the queue is finished).
    std::optional<T> takeOrWait(const std::shared_ptr<FirstAnswer<bool>> &woken)
    {
        std::lock_guard lock(m_mutex);
        if (!m_values.empty()) {
            std::optional<T> value(std::move(m_values.front()));
            m_values.pop_front();
            return value;
        }
        if (!m_finished)
            m_waiter = woken;
        return std::nullopt;
    }
    bool isFinished()
    {
        std::lock_guard lock(m_mutex);
        return m_finished && m_values.empty();
    }

    std::mutex m_mutex;
    std::deque<T> m_values;
    bool m_finished = false;
    std::shared_ptr<FirstAnswer<bool>> m_waiter;
};

} // namespace pellam
