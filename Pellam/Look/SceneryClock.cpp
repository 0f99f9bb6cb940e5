// The steady scenery clock over Qt's monotonic timers.
#include "Look/SceneryClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace pellam {
namespace {

class SteadyClock final : public SceneryClock
{
public:
    SteadyClock() { m_started.start(); }

    double now() const override { return double(m_started.nsecsElapsed()) / 1e9; }

    void after(double seconds, QObject *context, std::function<void()> then) override
    {
        // Rounded up so that the wait isn't cut short: 0.0161 s becomes 17 ms. A negative wait
        // becomes 0 and fires from the event loop, not inside this call.
        const int milliseconds = int(std::ceil(std::max(seconds, 0.0) * 1000));
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(then));
    }

private:
    QElapsedTimer m_started;
};

} // namespace

SceneryClock &SceneryClock::steady()
{
    // Built on the first call, which is therefore its time zero.
    static SteadyClock clock;
    return clock;
}

} // namespace pellam
