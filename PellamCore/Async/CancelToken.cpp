// The shared stop flag, its wake-up for sleepers and its cancel callbacks.
#include "Async/CancelToken.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace pellam {

struct CancelToken::State
{
    std::atomic<bool> cancelled = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::map<int, Callback> callbacks;
    int nextId = 1;
};

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() const
{
    std::map<int, Callback> callbacks;
    {
        std::lock_guard lock(m_state->mutex);
        // Only the first cancel gets past this; later calls return at once, even while callbacks
        // still run.
        if (m_state->cancelled.exchange(true))
            return;
        // Taken out under the lock but run after it is released, so a callback may use this token
        // again without deadlock.
        callbacks.swap(m_state->callbacks);
    }
    m_state->wake.notify_all();
    for (auto &[id, callback] : callbacks)
        callback();
}

bool CancelToken::isCancelled() const
{
    return m_state->cancelled.load(std::memory_order_acquire);
}

bool CancelToken::sleepFor(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(m_state->mutex);
    // The predicate covers spurious wake-ups and a token cancelled beforehand; its final value,
    // negated, is the result.
    return !m_state->wake.wait_for(lock, duration, [this] { return m_state->cancelled.load(); });
}

int CancelToken::onCancel(Callback callback) const
{
    {
        std::lock_guard lock(m_state->mutex);
        // Checked under the lock cancel() sets the flag in, so a callback is either stored before
        // the swap or run below.
        if (!m_state->cancelled) {
            const int id = m_state->nextId++;
            m_state->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    // Stored ids start at 1, so removing 0 erases nothing.
    return 0;
}

void CancelToken::removeCallback(int id) const
{
    std::lock_guard lock(m_state->mutex);
    m_state->callbacks.erase(id);
}

} // namespace pellam
