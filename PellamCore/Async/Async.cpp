// The parser pool and cancellable sleeps on the event loop.
#include "Async/Async.h"

#include "Async/EnlistedPools.h"
#include "Async/ThreadPriority.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A pool has no hook for its threads' start: every thread is made at once, by a first task that lowers it and waits
// for the others (so that no thread takes two of them), and none ever expires, so each runs below the window from
// its start, whoever hands it work (QtConcurrent's maps too). A thread that could not be made lets the others go
// after a while. Only waitForDone(), which ends the pool's threads, would leave later ones at the window's priority:
// nothing but tests calls it.
void lowerEveryThread(QThreadPool &pool)
{
    struct Gathering
    {
        std::mutex lock;
        std::condition_variable complete;
        int missing = 0;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->missing = pool.maxThreadCount();
    pool.setExpiryTimeout(-1);
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        pool.start([gathering] {
            ThreadPriority::lowerCurrentThread();
            std::unique_lock lock(gathering->lock);
            if (--gathering->missing == 0)
                gathering->complete.notify_all();
            else
                gathering->complete.wait_for(lock, std::chrono::seconds(10), [&] { return gathering->missing == 0; });
        });
    }
}

} // namespace

QThreadPool &parserPool()
{
    // Leaked on purpose: threads still parsing at exit must not meet a destroyed pool.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(u"parsers"_s);
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        lowerEveryThread(*made);
        enlistPool(*made);
        return made;
    }();
    return *pool;
}

QCoro::Task<bool> sleep(std::chrono::milliseconds duration, CancelToken token)
{
    auto woken = std::make_shared<FirstAnswer<bool>>();
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [woken] { woken->give(true); });
    timer.start(duration);
    const int callback = token.onCancel([woken] { woken->give(false); });
    const bool slept = co_await woken->wait();
    token.removeCallback(callback);
    co_return slept;
}

} // namespace pellam
