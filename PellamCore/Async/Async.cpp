// The parser pool and cancellable sleeps on the event loop.
#include "Async/Async.h"

#include <QThread>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

QThreadPool &parserPool()
{
    // Leaked on purpose: threads still parsing at exit must not meet a destroyed pool.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(u"parsers"_s);
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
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
