// Every thread of the global pool kept busy while it lives, so that work sent there waits: a run can then be seen
// under way, however quick it would be.
#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace pellam::test {

class HeldPool
{
public:
    HeldPool()
    {
        for (int n = 0; n < m_threads; ++n)
            QThreadPool::globalInstance()->start([gates = m_gates] {
                gates->started.release();
                gates->release.acquire();
            });
        m_gates->started.acquire(m_threads);
    }
    // The threads go on their own: they hold the gates, so none touches this object once it is gone.
    ~HeldPool() { m_gates->release.release(m_threads); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

private:
    struct Gates
    {
        QSemaphore started;
        QSemaphore release;
    };
    const int m_threads = QThreadPool::globalInstance()->maxThreadCount();
    const std::shared_ptr<Gates> m_gates = std::make_shared<Gates>();
};

} // namespace pellam::test
