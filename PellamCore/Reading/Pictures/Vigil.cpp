// The watch over one lane of picture jobs.
#include "Reading/Pictures/Vigil.h"

namespace pellam {

Vigil::Vigil(int turns, bool guardsWarmUp, LaneTiming timing, Clock clock)
    : m_turns(turns), m_guardsWarmUp(guardsWarmUp), m_timing(timing), m_clock(std::move(clock))
{}

int Vigil::silences() const
{
    std::lock_guard lock(m_lock);
    return m_silences;
}

double Vigil::patience() const
{
    std::lock_guard lock(m_lock);
    const auto limit = m_hasAnswered ? m_timing.patience : m_timing.firstPatience;
    return std::chrono::duration<double>(limit).count();
}

bool Vigil::ready() const
{
    std::lock_guard lock(m_lock);
    return m_hasAnswered;
}

bool Vigil::isAwake() const
{
    std::lock_guard lock(m_lock);
    return isAwakeLocked();
}

bool Vigil::admits(WarmUp warmUp) const
{
    std::lock_guard lock(m_lock);
    if (!isAwakeLocked())
        return false;
    // A job is turned away here only when the lane is guarded, its caller refuses to wait and no
    // answer has come yet. A caller that waits gets through, and its answer opens the lane to the
    // rest.
    return !(m_guardsWarmUp && warmUp == WarmUp::refuse && !m_hasAnswered);
}

void Vigil::answered()
{
    std::lock_guard lock(m_lock);
    m_misses = 0;
    m_restingUntil.reset();
    m_hasAnswered = true;
}

void Vigil::silent()
{
    std::lock_guard lock(m_lock);
    ++m_misses;
    ++m_silences;
    // Jobs under way when a rest began can still miss: a third miss 5 seconds after the second
    // moves the rest's end 5 seconds later.
    if (m_misses >= 2)
        m_restingUntil = m_clock() + m_timing.rest;
}

// The caller must hold m_lock already: the mutex is not recursive, so isAwake and admits could not
// call a version that locked it again.
bool Vigil::isAwakeLocked() const
{
    return !m_restingUntil || m_clock() >= *m_restingUntil;
}

} // namespace pellam
