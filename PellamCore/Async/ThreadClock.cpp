// The CPU time of one thread, from its POSIX CPU clock.
#include "Async/ThreadClock.h"

#include <pthread.h>

namespace pellam::ThreadClock {

std::optional<Id> current()
{
    Id id{};
    if (pthread_getcpuclockid(pthread_self(), &id) != 0)
        return std::nullopt;
    return id;
}

std::optional<std::chrono::nanoseconds> used(Id id)
{
    timespec time{};
    if (clock_gettime(id, &time) != 0)
        return std::nullopt;
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace pellam::ThreadClock
