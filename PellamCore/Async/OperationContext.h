// What every long engine operation carries: the request to stop and the stopwatch its steps are timed on.
#pragma once

#include "Async/CancelToken.h"
#include "Async/Stopwatch.h"

#include <QCoroTask>
#include <QString>

namespace pellam {

// A small value, passed by value down every long operation (reading a file, a folder, a batch). Copies share the
// token; the stopwatch outlives every operation that times on it. Any thread may check or cancel.
struct OperationContext
{
    CancelToken cancel;
    Stopwatch *stopwatch = &Stopwatch::shared();

    // True once the operation was asked to stop: page, entry and file loops end early and give what they have.
    [[nodiscard]] bool isCancelled() const { return cancel.isCancelled(); }

    // Runs `step` (a callable giving QCoro::Task<T>) and times it under `label` on this context's stopwatch.
    template <typename Step, typename T = typename std::invoke_result_t<Step>::value_type>
    QCoro::Task<T> time(QString label, Step step) const
    {
        return stopwatch->measure(std::move(label), std::move(step));
    }
};

} // namespace pellam
