// Cancellable sleeps on the event loop.
#include "Async/Async.h"

namespace pellam {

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
