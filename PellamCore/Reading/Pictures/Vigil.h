// The watch over one lane of picture jobs: its turns, its time limit, its misses and its rests.
#pragma once

#include "Async/ThreadClock.h"
#include "Foundation/BootClock.h"
#include "Reading/Pictures/Turns.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace pellam {

// Whether a caller waits for a lane that has never answered (the default), or wants nothing rather than wait.
enum class WarmUp { wait, refuse };

// The time limits of a lane. The defaults are the engine's; tests pass small ones. A job's patience is CPU time on
// the thread that runs it, or that long without any: a job slowed by a busy computer is no miss.
struct LaneTiming
{
    std::chrono::milliseconds firstPatience = std::chrono::seconds(60); // until the lane has answered once
    std::chrono::milliseconds patience = std::chrono::seconds(8);       // after that
    std::chrono::milliseconds rest = std::chrono::seconds(60);          // after two misses in a row
    ThreadClock::Reader cpuClock = &ThreadClock::used;                  // how a job's progress is read
};

// One lane: made once, kept for the life of the process (tests make their own). Any thread may call; the state is
// guarded by one lock. Lane state: awake, resting until `restingUntil`, or awake again with the misses still
// counted, so that one more miss rests it at once; only an answer clears the misses and a rest.
class Vigil
{
public:
    using Clock = std::function<BootClock::time_point()>;

    // `guardsWarmUp`: callers that refuse to wait get nothing until the lane has answered once.
    Vigil(int turns, bool guardsWarmUp, LaneTiming timing = {}, Clock clock = &BootClock::now);

    Turns &turns() { return m_turns; }
    const LaneTiming &timing() const { return m_timing; }

    // Every counted miss since the lane was made.
    int silences() const;
    // The lane's own time limit in seconds: the first patience until it has answered, the patience after.
    double patience() const;
    // Whether the lane has ever answered.
    bool ready() const;
    // False while the lane rests.
    bool isAwake() const;
    // Whether a job may try the lane now: it is awake, and the warm-up rule lets `warmUp` through.
    bool admits(WarmUp warmUp) const;

    // A job ended within its limit, with a value or an error of its own.
    void answered();
    // A job missed its limit: two misses in a row rest the lane.
    void silent();

private:
    bool isAwakeLocked() const;

    Turns m_turns;
    const bool m_guardsWarmUp;
    const LaneTiming m_timing;
    const Clock m_clock;
    mutable std::mutex m_lock;
    int m_misses = 0;
    std::optional<BootClock::time_point> m_restingUntil;
    bool m_hasAnswered = false;
    int m_silences = 0;
};

} // namespace pellam
