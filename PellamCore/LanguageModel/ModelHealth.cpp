// The health record's counters and the rest they start.
#include "LanguageModel/ModelHealth.h"

namespace pellam {

ModelHealth::ModelHealth(Clock clock) : m_clock(std::move(clock)) {}

qint64 ModelHealth::timeouts() const
{
    const std::lock_guard lock(m_mutex);
    return m_timeouts;
}

qint64 ModelHealth::trouble() const
{
    const std::lock_guard lock(m_mutex);
    return m_trouble;
}

// An elapsed rest is not cleared by reading it; it simply no longer holds the model back.
bool ModelHealth::answering() const
{
    const std::lock_guard lock(m_mutex);
    return !m_restingUntil || m_clock() >= *m_restingUntil;
}

void ModelHealth::skipped()
{
    const std::lock_guard lock(m_mutex);
    ++m_trouble;
}

void ModelHealth::answered(std::chrono::nanoseconds)
{
    const std::lock_guard lock(m_mutex);
    m_missed = 0;
    m_failures = 0;
    m_restingUntil.reset();
}

// The run of misses is not reset when a rest begins: every further time-out before an answer rests again.
void ModelHealth::timedOut()
{
    const std::lock_guard lock(m_mutex);
    ++m_missed;
    ++m_timeouts;
    ++m_trouble;
    if (m_missed >= missesThatRest)
        m_restingUntil = m_clock() + rest;
}

void ModelHealth::failed()
{
    const std::lock_guard lock(m_mutex);
    ++m_failures;
    ++m_trouble;
    if (m_failures >= failuresThatRest) {
        m_restingUntil = m_clock() + rest;
        m_failures = 0;
    }
}

} // namespace pellam
