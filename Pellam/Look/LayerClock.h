// The time the living branch's motion runs on, which can stand still and go on from where it stopped.
#pragma once

namespace pellam {

class SceneryClock;

// Seconds since the clock was made, on `source`, not counting the spans it was frozen. Main thread; `source` outlives
// it.
class LayerClock
{
public:
    explicit LayerClock(const SceneryClock &source);

    double time() const;
    bool running() const { return m_running; }
    // true lets the time run, false freezes it where it is; asking for the present state does nothing.
    void run(bool wish);

private:
    const SceneryClock *m_source;
    bool m_running = true;
    double m_begin;
    double m_frozenAt = 0;
};

} // namespace pellam
