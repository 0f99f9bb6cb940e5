// The pond's time: one clock that stands while the pond rests and goes on from where it stood, with the koi's own
// playback rate on top.
#pragma once

#include "Look/LayerClock.h"

namespace pellam {

class SceneryClock;

// Main thread; `source` outlives it. Starts running at 0.
class PondClock
{
public:
    explicit PondClock(const SceneryClock &source);

    // Seconds on the pond, not counting the spans it stood.
    double now() const { return m_clock.time(); }
    bool running() const { return m_clock.running(); }
    void run(bool wish) { m_clock.run(wish); }

    // The koi's own seconds: `start` from now on, then at the pace's rate.
    double koiTime() const;
    void startKoi(double start);
    double pace() const { return m_pace; }
    // A new rate keeps the koi where they are; nothing changes while the clock stands or for the same rate.
    void setPace(double rate);

private:
    LayerClock m_clock;
    double m_pace = 1;
    double m_koiAt = 0;
    double m_since = 0;
};

} // namespace pellam
