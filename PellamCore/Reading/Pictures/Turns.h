// A first-come-first-served counting semaphore for coroutines: how many jobs of one kind may run at once.
#pragma once

#include <QCoroTask>

#include <deque>
#include <memory>
#include <mutex>

namespace pellam {

template <typename T> class FirstAnswer;

// Owned by its lane. Any thread may enter or leave; a waiter is resumed on its own thread's event loop. A newcomer
// never overtakes a waiter: while anyone waits, every turn is taken, and a turn given back passes straight on.
class Turns
{
public:
    explicit Turns(int size);

    // Returns when the caller holds a turn. Needs a thread with an event loop; cannot be cancelled.
    QCoro::Task<> enter();
    // Gives a turn back: to the oldest waiter, else to the pool (never below none taken).
    void leave();

    int size() const { return m_size; }
    int taken() const;

private:
    const int m_size;
    mutable std::mutex m_lock;
    int m_taken = 0;
    std::deque<std::shared_ptr<FirstAnswer<void>>> m_waiting;
};

} // namespace pellam
