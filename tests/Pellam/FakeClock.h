// A clock for the model's tests that moves only when the test says so.
#pragma once

#include "Model/SearchParts.h"

#include "Async/FirstAnswer.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>

#include <memory>

namespace pellam::test {

// A clock that moves only when the test says so: every pause waits for the next tick, and reports whether its
// token was still uncancelled then. Cancelling ends a pause at once, as with the real clock, so that no task waits
// past its model.
class FakeClock : public QObject
{
    Q_OBJECT

public:
    Pause pause()
    {
        return [this](std::chrono::milliseconds duration, CancelToken token) -> QCoro::Task<bool> {
            waits.append(duration.count());
            auto woken = std::make_shared<FirstAnswer<bool>>();
            const auto tick = connect(this, &FakeClock::ticked, this, [woken] { woken->give(true); });
            const int callback = token.onCancel([woken] { woken->give(false); });
            const bool ticked = co_await woken->wait();
            disconnect(tick);
            token.removeCallback(callback);
            co_return ticked && !token.isCancelled();
        };
    }
    void tick()
    {
        emit ticked();
        QCoreApplication::processEvents();
    }

    QList<qint64> waits;
    // The waits without the model's own background tasks: the once-a-minute housekeeping, and the start's wait for
    // the recent paperwork, its model-status checks and its index refresh.
    QList<qint64> waitsBesideHousekeeping() const
    {
        QList<qint64> own = waits;
        own.removeAll(60000);
        own.removeAll(8000);
        own.removeAll(30000);
        own.removeAll(4000);
        return own;
    }

signals:
    void ticked();
};

} // namespace pellam::test
