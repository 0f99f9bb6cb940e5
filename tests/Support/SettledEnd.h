// The end of a test program: work the process's pools and threads still run resumes its tasks through the event
// loop, so wait for it and let them end. A task left waiting when the application goes is lost memory to the leak
// checker.
#pragma once

#include "Async/AwaitedAnswers.h"
#include "Async/EnlistedPools.h"
#include "Support/Patience.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <QTimer>

namespace pellam::test {

// Returns once a round of waiting on every enlisted pool and running the posted events found them all idle and no
// coroutine waiting on an answer, or after the patience of one wait (a job that never ends is the test's own fault:
// one line says so, and the leak checker's report names it).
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
        idle = idle && awaitedAnswers() == 0;
        if (!idle) {
            QTimer tick; // bounds the wait for an event posted here
            tick.start(20);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    if (awaitedAnswers() > 0)
        qWarning("%d coroutines still wait on an answer at the end", awaitedAnswers());
}

} // namespace pellam::test
