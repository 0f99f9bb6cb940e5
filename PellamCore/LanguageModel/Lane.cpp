// The gate's two steps: entering (a place or a place in line) and leaving (the place to the oldest waiter).
#include "LanguageModel/Lane.h"

#include <QMetaObject>
#include <QThread>

namespace pellam {

Lane::Lane(int width) : m_free(std::max(width, 1)) {}

int Lane::free() const
{
    const std::lock_guard lock(m_mutex);
    return m_free;
}

bool Lane::Entry::await_suspend(std::coroutine_handle<> waiter)
{
    const std::lock_guard lock(lane.m_mutex);
    if (lane.m_free > 0) {
        --lane.m_free;
        return false;
    }
    lane.m_waiting.push_back({waiter, QAbstractEventDispatcher::instance(QThread::currentThread())});
    return true;
}

// The waiter resumes through its own event loop, not inside the leaving job's frame: the job's caller gets its
// answer first, and a long line never deepens the stack.
void Lane::leave()
{
    Waiter next;
    {
        const std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) {
            ++m_free;
            return;
        }
        next = m_waiting.front();
        m_waiting.pop_front();
    }
    if (!next.home) {
        next.handle.resume(); // its thread has no event loop (any more): resume it here
        return;
    }
    QMetaObject::invokeMethod(
        next.home.data(), [handle = next.handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace pellam
