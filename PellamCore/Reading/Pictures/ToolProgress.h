// Whether the reader tool still works on what it was asked: judged by the CPU time it uses, not by the wall clock.
#pragma once

#include <chrono>
#include <optional>

namespace pellam {

// The tool's CPU time as last read, and since when it has stood at that. A plain value; its owner guards it.
class ToolProgress
{
public:
    using Clock = std::chrono::steady_clock;
    using CpuTime = std::chrono::milliseconds;

    ToolProgress() = default;
    ToolProgress(std::optional<CpuTime> cpu, Clock::time_point now) : m_cpu(cpu), m_stillSince(now) {}

    // Notes the CPU time `cpu` read at `now`. Nothing (it could not be read) tells nothing: no progress is seen.
    void note(std::optional<CpuTime> cpu, Clock::time_point now);

    std::optional<CpuTime> cpu() const { return m_cpu; }
    Clock::time_point stillSince() const { return m_stillSince; }

private:
    std::optional<CpuTime> m_cpu;
    Clock::time_point m_stillSince;
};

// One wait for the tool (its ready line, or the answer to one request), begun at `began` when the tool had used
// `cpuAtStart`. A busy machine only makes a wait longer: what ends it is a tool that stands still, or one that burns
// far more CPU time than the wait can need.
struct ToolWait
{
    enum class Verdict {
        waiting,
        stalled, // the tool used no CPU time for `limit` since the wait began
        runaway, // it used more than `limit` times the tool's reading turns since
    };

    ToolProgress::Clock::time_point began;
    std::optional<ToolProgress::CpuTime> cpuAtStart;
    std::chrono::milliseconds limit{0};

    // Without CPU times only a wait of `limit` on the clock ends it, as if the tool never moved.
    Verdict verdict(const ToolProgress &progress, ToolProgress::Clock::time_point now) const;
    // The most CPU time the tool may use during the wait.
    std::chrono::milliseconds budget() const;
};

} // namespace pellam
