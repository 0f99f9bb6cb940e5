// Adds up how long named steps of the engine take, for developers; off unless Stopwatch::on is set.
#pragma once

#include "Foundation/BootClock.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>

namespace pellam {

// Thread-safe: any thread may record; the report is a consistent picture.
class Stopwatch
{
public:
    // Set before the measured work starts; a step that began while it was off is not measured.
    static inline std::atomic<bool> on = false;
    static Stopwatch &shared();

    // Runs `step` (a callable giving QCoro::Task<T>) and, when on, records its duration under `label`, also when it
    // fails; its result or failure passes through unchanged. time() records on the shared stopwatch.
    template <typename Step, typename T = typename std::invoke_result_t<Step>::value_type>
    QCoro::Task<T> measure(QString label, Step step)
    {
        if (!on.load())
            co_return co_await step();
        struct Record
        {
            Stopwatch &stopwatch;
            QString label;
            BootClock::time_point start = BootClock::now();
            ~Record() { stopwatch.add(label, BootClock::now() - start); }
        } record{*this, std::move(label)};
        co_return co_await step();
    }
    template <typename Step, typename T = typename std::invoke_result_t<Step>::value_type>
    static QCoro::Task<T> time(QString label, Step step)
    {
        return shared().measure(std::move(label), std::move(step));
    }

    void add(const QString &label, std::chrono::nanoseconds duration);
    void reset();
    // One line per label, largest total first, joined by line feeds; empty when nothing was recorded.
    QString report() const;

private:
    struct Total
    {
        double seconds = 0;
        int count = 0;
    };

    mutable std::mutex m_lock;
    QHash<QString, Total> m_totals;
    QStringList m_order;
};

} // namespace pellam
