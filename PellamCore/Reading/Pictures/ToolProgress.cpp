// Whether the reader tool still works on what it was asked: judged by the CPU time it uses, not by the wall clock.
#include "Reading/Pictures/ToolProgress.h"

#include "Reading/Pictures/ReaderProtocol.h"

#include <algorithm>

namespace pellam {

void ToolProgress::note(std::optional<CpuTime> cpu, Clock::time_point now)
{
    if (cpu && cpu != m_cpu) {
        m_cpu = cpu;
        m_stillSince = now;
    }
}

ToolWait::Verdict ToolWait::verdict(const ToolProgress &progress, ToolProgress::Clock::time_point now) const
{
    if (cpuAtStart && progress.cpu() && *progress.cpu() - *cpuAtStart > budget())
        return Verdict::runaway;
    return now - std::max(began, progress.stillSince()) >= limit ? Verdict::stalled : Verdict::waiting;
}

std::chrono::milliseconds ToolWait::budget() const
{
    // Readings under way at once share the tool's CPU time: a steady tool spends no more than that many limits.
    return limit * ReaderProtocol::turns;
}

} // namespace pellam
