// Keeping the koi's time continuous across changes of pace.
#include "Screens/FolderView/Stage/PondClock.h"

namespace pellam {

PondClock::PondClock(const SceneryClock &source) : m_clock(source) {}

double PondClock::koiTime() const
{
    return m_koiAt + m_pace * (now() - m_since);
}

void PondClock::startKoi(double start)
{
    m_koiAt = start;
    m_since = now();
}

void PondClock::setPace(double rate)
{
    if (rate == m_pace || !running())
        return;
    startKoi(koiTime());
    m_pace = rate;
}

} // namespace pellam
