// The end of a test program: work the process's pools still run resumes its tasks through the event loop, so wait for
// it and let them end. A task left waiting when the application goes is lost memory to the leak checker.
#pragma once

#include "Async/EnlistedPools.h"
#include "Support/Patience.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace pellam::test {

// Returns once a round of waiting on every enlisted pool and running the posted events found them all idle, or after
// the patience of one wait (a job that never ends is the test's own fault, and its report says so).
inline void settleBackgroundWork()
{
    const QDeadlineTimer deadline(patience());
    for (bool idle = false; !idle && !deadline.hasExpired();) {
        idle = true;
        for (QThreadPool *pool : enlistedPools())
            idle = pool->waitForDone(20) && idle;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (QThreadPool *pool : enlistedPools())
            idle = idle && pool->activeThreadCount() == 0;
    }
}

} // namespace pellam::test
