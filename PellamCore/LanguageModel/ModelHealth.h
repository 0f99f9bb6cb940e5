// How the language model has been doing: time-outs, failures and skipped questions, and when it rests.
#pragma once

#include "Foundation/BootClock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace pellam {

// Two states. Asking: no rest set, or its end has passed. Resting: the rest ends in the future. Two time-outs in a
// row, or three failures since the last answer or failure rest, rest the model for 180 seconds from that report;
// an answer ends any rest. A question already running when a rest begins runs to its end; the rest only stops
// callers that check answering(). Counters start at 0 with every launch and are never stored. Any thread may call
// any member (one mutex); nothing fails.
class ModelHealth
{
public:
    using Clock = std::function<BootClock::time_point()>;

    static constexpr int missesThatRest = 2;
    static constexpr int failuresThatRest = 3;
    static constexpr std::chrono::seconds rest{180};

    // `clock` reads the continuous clock; tests pass their own.
    explicit ModelHealth(Clock clock = &BootClock::now);
    ModelHealth(const ModelHealth &) = delete;
    ModelHealth &operator=(const ModelHealth &) = delete;

    // All time-outs since start.
    [[nodiscard]] qint64 timeouts() const;
    // All time-outs, failures and skipped questions since start.
    [[nodiscard]] qint64 trouble() const;
    // The model may be asked now.
    [[nodiscard]] bool answering() const;

    void skipped();
    // An answer came, after `duration` (taken, not kept): ends any rest and clears the runs of misses and failures.
    void answered(std::chrono::nanoseconds duration);
    void timedOut();
    void failed();

private:
    Clock m_clock;
    mutable std::mutex m_mutex;
    qint64 m_missed = 0;
    qint64 m_timeouts = 0;
    std::optional<BootClock::time_point> m_restingUntil;
    qint64 m_trouble = 0;
    qint64 m_failures = 0;
};

} // namespace pellam
