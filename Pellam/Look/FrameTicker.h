// A per-frame callback on Qt Quick's animation driver, at most a given number of times a second.
#pragma once

#include <QAbstractAnimation>

#include <functional>

namespace pellam {

// Calls `tick` on the animation driver's frames (the display's rhythm in a shown window) while started, skipping
// frames that come sooner than 3/4 of 1/`perSecond` s after the last call: about `perSecond` calls a second on the
// driver's beat, a little more on a beat that does not divide it. Costs nothing while stopped. Main thread; owned
// by its parent.
class FrameTicker : public QAbstractAnimation
{
    Q_OBJECT

public:
    FrameTicker(int perSecond, std::function<void()> tick, QObject *parent);

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(State newState, State oldState) override;

private:
    int m_interval;
    int m_last = 0;
    std::function<void()> m_tick;
};

} // namespace pellam
