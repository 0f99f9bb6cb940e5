// The watch over a job's progress: its thread's CPU time, looked at on a timer.
#include "Async/ProgressLimit.h"

#include <QTimer>

#include <algorithm>

namespace pellam {

ProgressWatch::ProgressWatch(double seconds, ThreadClock::Reader reader)
    : m_limit(seconds), m_reader(std::move(reader)), m_lastProgress(BootClock::now())
{}

void ProgressWatch::enter()
{
    const std::optional<ThreadClock::Id> thread = ThreadClock::current();
    std::lock_guard lock(m_lock);
    m_thread = thread;
    // Without a starting reading there is no CPU figure for the job, and missed() judges it by
    // elapsed time alone.
    m_startedAt = thread ? m_reader(*thread) : std::nullopt;
}

void ProgressWatch::leave()
{
    std::lock_guard lock(m_lock);
    m_ended = true;
}

bool ProgressWatch::ended() const
{
    std::lock_guard lock(m_lock);
    return m_ended;
}

std::optional<std::chrono::nanoseconds> ProgressWatch::usedLocked() const
{
    // A pool thread is reused: only the CPU time since the job entered is the job's.
    if (m_ended || !m_thread || !m_startedAt)
        return std::nullopt;
    const std::optional<std::chrono::nanoseconds> now = m_reader(*m_thread);
    if (!now)
        return std::nullopt;
    return *now - *m_startedAt;
}

bool ProgressWatch::missed(BootClock::time_point now)
{
    std::lock_guard lock(m_lock);
    const std::optional<std::chrono::nanoseconds> used = usedLocked();
    if (used && *used >= m_limit)
        return true;
    // The first reading counts as progress even at zero. With a 2 s limit, a job that waited 1.5 s
    // for a thread gets a fresh 2 s from the look that first sees it running.
    if (used && (!m_lastUsed || *used > *m_lastUsed)) {
        m_lastUsed = used;
        m_lastProgress = now;
    }
    // Without a new reading above the last, the time since the last progress keeps growing until
    // it reaches the limit.
    return now - m_lastProgress >= m_limit;
}

std::chrono::milliseconds ProgressWatch::interval() const
{
    // A limit of 1 s gives 125 ms; 10 s gives 1250 ms, cut to 250; 0.01 s truncates to 1 ms,
    // raised to 5.
    const auto eighth = std::chrono::duration_cast<std::chrono::milliseconds>(m_limit / 8);
    return std::clamp(eighth, std::chrono::milliseconds(5), std::chrono::milliseconds(250));
}

namespace detail {

void keepWatching(std::shared_ptr<ProgressWatch> watch, std::function<void()> missed)
{
    // Read before the capture below moves `watch` away.
    const std::chrono::milliseconds interval = watch->interval();
    QTimer::singleShot(interval, Qt::PreciseTimer, [watch = std::move(watch), missed = std::move(missed)]() mutable {
        if (watch->ended())
            return;
        if (watch->missed(BootClock::now())) {
            missed();
            return;
        }
        // Each look arms the next one from the event loop, so calls don't nest and looks never
        // overlap.
        keepWatching(std::move(watch), std::move(missed));
    });
}

} // namespace detail

} // namespace pellam
