// How the time of a piece of work grows with its input, judged so that a busy machine does not change the verdict.
#pragma once

#include <QtGlobal>

#include <time.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace pellam::test {

// The time `large` takes over the time `small` takes, where `large` does the same work on four times the input:
// about 1 for work that stops at a limit whatever the input, about 4 for work that goes through it all. Each is the
// fastest of `runs` runs, taken in turn. Only the processor time of the calling thread counts, which other work on
// the machine barely moves: both must do their work on this thread, and make their inputs beforehand.
inline qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline double growth(const std::function<void()> &small, const std::function<void()> &large, int runs = 5)
{
    qint64 fastestSmall = std::numeric_limits<qint64>::max();
    qint64 fastestLarge = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        for (auto [work, fastest] : {std::pair{&small, &fastestSmall}, {&large, &fastestLarge}}) {
            const qint64 start = threadNanoseconds();
            (*work)();
            *fastest = std::min(*fastest, threadNanoseconds() - start);
        }
    }
    return double(fastestLarge) / double(std::max<qint64>(fastestSmall, 1));
}

} // namespace pellam::test
