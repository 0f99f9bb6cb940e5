// Polling the pointer while someone listens.
#include "Screens/Island/PointerWatch.h"

#include <chrono>

namespace pellam {

// Samples the pointer on a timer and passes each new position to the installed monitors. The first
// install starts the timer and removing the last stops it.
PointerWatch::PointerWatch(std::function<QPointF()> position, QObject *parent)
    : QObject(parent), m_position(std::move(position))
{
    using namespace std::chrono_literals;
    m_timer.setInterval(30ms);
    connect(&m_timer, &QTimer::timeout, this, &PointerWatch::poll);
}

int PointerWatch::install(Monitor monitor)
{
    // Counting up first makes the first handle 1, leaving 0 free to mean none.
    m_monitors.emplace(++m_next, std::move(monitor));
    if (!m_timer.isActive()) {
        // A fresh starting point, so movement from before the install isn't reported.
        m_last = m_position();
        m_timer.start();
    }
    return m_next;
}

void PointerWatch::remove(int handle)
{
    m_monitors.erase(handle);
    if (m_monitors.empty())
        m_timer.stop();
}

void PointerWatch::poll()
{
    const QPointF where = m_position();
    if (where == m_last)
        return;
    m_last = where;
    // A monitor may remove itself or another.
    const auto monitors = m_monitors;
    // The copy keeps the loop valid, and the lookup skips a monitor removed by an earlier one.
    for (const auto &[handle, monitor] : monitors)
        if (m_monitors.contains(handle))
            monitor(where);
}

} // namespace pellam
