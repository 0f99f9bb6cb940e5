// How much CPU time a process has used, read from "/proc/PID/stat".
#pragma once

#include <QByteArrayView>

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace pellam::ProcessClock {

// User plus system CPU time of process `pid`, all its threads together (its children not counted), to the kernel's
// clock tick (usually 10 ms). Nothing when the process is gone (or reaped) or the file can't be read. Any thread.
std::optional<std::chrono::milliseconds> used(pid_t pid);

// The CPU time a "/proc/PID/stat" line gives, with `ticksPerSecond` clock ticks a second; nothing when the line is
// not such a line. The command name in it may hold spaces and parentheses. Pure.
std::optional<std::chrono::milliseconds> fromStat(QByteArrayView line, long ticksPerSecond);

} // namespace pellam::ProcessClock
