// The CPU time of one thread: how far work on it has come, whatever else the computer is doing.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

// Any thread may call; none fails.
namespace pellam::ThreadClock {

using Id = clockid_t;

// The CPU clock of the calling thread (pthread_getcpuclockid); nothing when the system gives none.
std::optional<Id> current();
// The CPU time the thread of `id` has used; nothing once the thread is gone or the clock can't be read.
std::optional<std::chrono::nanoseconds> used(Id id);

// Reads a thread's CPU clock: used() unless a test gives its own.
using Reader = std::function<std::optional<std::chrono::nanoseconds>(Id)>;

} // namespace pellam::ThreadClock
