// Work over a range of indices, cut into chunks that run at once on the global thread pool.
#pragma once

#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <type_traits>

namespace pellam {

// Calls `each(i)` for every i in [0, count) and answers the results in index order. A range of one chunk or less runs
// on the calling thread; a longer one runs `chunk` indices a job on the global pool while the caller waits, so never
// call it from a job that pool runs. `each` runs on several threads at once and must not throw.
template <typename Each>
QList<std::invoke_result_t<Each, qsizetype>> inChunks(qsizetype count, qsizetype chunk, Each each)
{
    using Result = std::invoke_result_t<Each, qsizetype>;
    const auto run = [&each, count, chunk](qsizetype start) {
        QList<Result> part;
        const qsizetype end = std::min(count, start + chunk);
        part.reserve(end - start);
        for (qsizetype index = start; index < end; ++index)
            part.append(each(index));
        return part;
    };
    if (count <= chunk)
        return run(0);
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < count; start += chunk)
        starts.append(start);
    QList<Result> results;
    results.reserve(count);
    for (QList<Result> &part : QtConcurrent::blockingMapped(starts, run))
        results.append(std::move(part));
    return results;
}

} // namespace pellam
