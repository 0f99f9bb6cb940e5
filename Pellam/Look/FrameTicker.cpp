// Ticking on the animation driver's frames.
#include "Look/FrameTicker.h"

namespace pellam {

FrameTicker::FrameTicker(int perSecond, std::function<void()> tick, QObject *parent)
    : QAbstractAnimation(parent), m_interval(1000 / perSecond), m_tick(std::move(tick))
{}

void FrameTicker::updateCurrentTime(int currentTime)
{
    if (currentTime - m_last < m_interval)
        return;
    m_last = currentTime;
    m_tick();
}

void FrameTicker::updateState(State newState, State)
{
    if (newState == Running)
        m_last = -m_interval;
}

} // namespace pellam
