/*
 * Keeps a process-wide atomic tally, raised and lowered by signed changes, so threads need no
 * lock.
 */
#include "Async/AwaitedAnswers.h"

#include <atomic>

namespace pellam {

namespace {

std::atomic<int> awaited{0};

} // namespace

void countAwaitedAnswer(int change)
{
    awaited.fetch_add(change, std::memory_order_relaxed);
}

int awaitedAnswers()
{
    return awaited.load(std::memory_order_relaxed);
}

} // namespace pellam
