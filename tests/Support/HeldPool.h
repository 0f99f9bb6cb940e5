// Every thread of the global pool kept busy while it lives, so that work sent there waits: a run can then be seen
// under way, however quick it would be.
#pragma once

#include <QSemaphore>
#include <QThreadPool>

namespace pellam::test {

class HeldPool
{
public:
    HeldPool()
    {
        for (int n = 0; n < m_threads; ++n)
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_release.acquire();
            });
        m_started.acquire(m_threads);
    }
    ~HeldPool() { m_release.release(m_threads); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

private:
    const int m_threads = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore m_started;
    QSemaphore m_release;
};

} // namespace pellam::test
