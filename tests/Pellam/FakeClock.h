// A clock for the model's tests that moves only when the test says so.
#pragma once

#include "Model/SearchParts.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QList>
#include <QObject>

namespace pellam::test {

// A clock that moves only when the test says so: every pause waits for the next tick, and reports whether its
// token was still uncancelled then.
class FakeClock : public QObject
{
    Q_OBJECT

public:
    Pause pause()
    {
        return [this](std::chrono::milliseconds duration, CancelToken token) -> QCoro::Task<bool> {
            waits.append(duration.count());
            co_await qCoro(this, &FakeClock::ticked);
            co_return !token.isCancelled();
        };
    }
    void tick()
    {
        emit ticked();
        QCoreApplication::processEvents();
    }

    QList<qint64> waits;

signals:
    void ticked();
};

} // namespace pellam::test
