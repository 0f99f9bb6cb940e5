// A first-come-first-served counting semaphore for coroutines.
#include "Reading/Pictures/Turns.h"

#include "Async/FirstAnswer.h"

namespace pellam {

Turns::Turns(int size) : m_size(size) {}

QCoro::Task<> Turns::enter()
{
    auto turn = std::make_shared<FirstAnswer<void>>();
    {
        std::lock_guard lock(m_lock);
        if (m_taken < m_size) {
            ++m_taken;
            co_return;
        }
        m_waiting.push_back(turn);
    }
    // Reached only after the lock's scope has ended: leave needs m_lock to take this waiter from
    // the queue.
    co_await turn->wait();
}

void Turns::leave()
{
    std::shared_ptr<FirstAnswer<void>> next;
    {
        std::lock_guard lock(m_lock);
        if (!m_waiting.empty()) {
            // A handover leaves m_taken alone: with size 3 and 3 taken it stays 3, so enter queues
            // a newcomer even before this waiter has resumed.
            next = std::move(m_waiting.front());
            m_waiting.pop_front();
        } else if (m_taken > 0) {
            --m_taken;
        }
    }
    if (next)
        next->give(std::monostate{});
}

int Turns::taken() const
{
    std::lock_guard lock(m_lock);
    return m_taken;
}

} // namespace pellam
