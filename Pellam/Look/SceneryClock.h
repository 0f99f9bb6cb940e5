// The steady clock the animated scenery reads and waits on, replaceable by a test's own.
#pragma once

#include <QObject>

#include <functional>

namespace pellam {

// Seconds on a monotonic clock, and single waits on it. `after` calls `then` on the main thread once `seconds` have
// passed, unless `context` is gone by then; a wait cannot be withdrawn, so callers check on waking whether it still
// matters. Main thread only.
class SceneryClock
{
public:
    virtual ~SceneryClock() = default;
    virtual double now() const = 0;
    virtual void after(double seconds, QObject *context, std::function<void()> then) = 0;

    // The process's steady clock (CLOCK_MONOTONIC through Qt's timers); lives for the process.
    static SceneryClock &steady();
};

} // namespace pellam
