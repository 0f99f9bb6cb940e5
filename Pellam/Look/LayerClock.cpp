// Freezing and resuming the branch's time.
#include "Look/LayerClock.h"

#include "Look/SceneryClock.h"

namespace pellam {

LayerClock::LayerClock(const SceneryClock &source) : m_source(&source), m_begin(source.now()) {}

double LayerClock::time() const
{
    return m_running ? m_source->now() - m_begin : m_frozenAt;
}

void LayerClock::run(bool wish)
{
    if (wish == m_running)
        return;
    if (!wish)
        m_frozenAt = time();
    else
        m_begin = m_source->now() - m_frozenAt;
    // Changed last, because time() must still read the running clock when freezing. Frozen at 12
    // and resumed at source time 50, `m_begin` becomes 38 and time goes on from 12.
    m_running = wish;
}

} // namespace pellam
