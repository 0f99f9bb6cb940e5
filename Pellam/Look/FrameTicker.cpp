// Ticking on the animation driver's frames.
#include "Look/FrameTicker.h"

namespace pellam {

FrameTicker::FrameTicker(int perSecond, std::function<void()> tick, QObject *parent)
    : QAbstractAnimation(parent), m_interval(1000 / perSecond), m_tick(std::move(tick))
{}

void FrameTicker::updateCurrentTime(int currentTime)
{
    // The driver's frames come on its beat, in whole milliseconds (16 or 17 at 60 Hz, 16 without a display): a frame a
    // little early for its turn takes it, so 30 a second is every second frame of such a beat, not every third.
    if (currentTime - m_last < m_interval - m_interval / 4)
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
