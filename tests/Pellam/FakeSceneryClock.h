// A scenery clock for tests that moves only when the test says so.
#pragma once

#include "Look/SceneryClock.h"

#include <QList>
#include <QPointer>

#include <algorithm>

namespace pellam::test {

// `advance` moves the time and calls, in deadline order, every wait that has come due whose context still lives.
class FakeSceneryClock final : public SceneryClock
{
public:
    double now() const override { return m_now; }

    void after(double seconds, QObject *context, std::function<void()> then) override
    {
        m_waits.append({m_now + seconds, context, std::move(then)});
    }

    void advance(double seconds)
    {
        m_now += seconds;
        std::stable_sort(m_waits.begin(), m_waits.end(),
                         [](const Wait &a, const Wait &b) { return a.deadline < b.deadline; });
        while (!m_waits.isEmpty() && m_waits.first().deadline <= m_now + 1e-12) {
            const Wait due = m_waits.takeFirst();
            if (due.context)
                due.then();
        }
    }

    qsizetype pending() const { return m_waits.size(); }

private:
    struct Wait
    {
        double deadline;
        QPointer<QObject> context;
        std::function<void()> then;
    };
    double m_now = 1000;
    QList<Wait> m_waits;
};

} // namespace pellam::test
