// The lanes a folder page is read in: how many files are in the engine at once, and how often their answers reach
// the page.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace pellam::ReadingLanes {

// One file's first answer may take this long before the engine gives its waiting proposal.
inline constexpr double firstAnswerLimit = 60;
// Pages of up to this many published files animate their batches.
inline constexpr int animatedUpTo = 120;

// 2 on an easy-going computer or one with fewer than 4 processors; else half of them, at most 6.
int count(int processors, bool easyGoing);
// Seconds between two publishings of a page that has published `published` files: a quarter of a second at first,
// longer as the page grows, never more than 1.
double flushInterval(int published);
// Whether a batch that brings the page to `published` files is animated.
inline bool animates(int published)
{
    return published <= animatedUpTo;
}

// Runs `work` (giving the engine's answer for one file) on one of the lanes' threads, each with an event loop of its
// own, and resumes the caller on its own thread with the answer or the error `work` threw. The threads are made on
// first use, as many as the most lanes, and shared by every read; each job goes to the least busy one. Await on a
// thread with an event loop.
QCoro::Task<Proposal> onLaneThread(std::function<QCoro::Task<Proposal>()> work);

// One file's answer; none only when the engine broke its word and threw (the file then stays unanswered).
using Answer = std::function<QCoro::Task<Proposal>(FileUrl)>;
// Takes one answer on the calling thread; false stops the run.
using Record = std::function<bool(const FileUrl &, const Proposal &)>;

// Answers the files of `order` with at most `lanes` of them in `answer` at once, starting them in order, and hands
// each answer to `record` on the awaiting thread in the order they finish. True when every file was answered; false
// as soon as `stop` is cancelled or `record` says stop: no further file starts and answers still to come are dropped
// (`answer` should watch `stop` itself). Await on a thread with an event loop.
QCoro::Task<bool> run(QList<FileUrl> order, int lanes, Answer answer, Record record, CancelToken stop);

} // namespace pellam::ReadingLanes
