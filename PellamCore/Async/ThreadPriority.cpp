// Work nobody waits on at once runs below the window: a lower CPU priority for the calling thread.
#include "Async/ThreadPriority.h"

#include "Foundation/Logging.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellam::ThreadPriority {

void lowerCurrentThread()
{
    // The batch policy first: the nice value then set is the one kept.
    const sched_param none{}; // the batch policy has no static priority
    if (const int failure = ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &none); failure != 0)
        qCWarning(logAsync) << "thread keeps its scheduling policy:" << std::strerror(failure);
    const id_t thread = id_t(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno != 0)
        qCWarning(logAsync) << "thread's priority unknown, left as it is:" << std::strerror(errno);
    else if (nice < backgroundNice && ::setpriority(PRIO_PROCESS, thread, backgroundNice) != 0)
        qCWarning(logAsync) << "thread keeps its priority:" << std::strerror(errno);
}

} // namespace pellam::ThreadPriority
