// The files whose reading ran out of time, read again one at a time, after a back-off, when the reading lanes are
// quiet.
#pragma once

#include "Foundation/BootClock.h"
#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

// The retry queue's limits. The defaults are the engine's; tests pass small ones.
struct RetryTiming
{
    std::chrono::milliseconds backOff = std::chrono::seconds(20);   // before a file's first try, doubled after each
    std::chrono::milliseconds quietCheck = std::chrono::seconds(1); // how often a waiting queue looks again
    int tries = 3;                                                  // per file; the last names it all the same
    int bound = 100;                                                // files queued at once
};

// Owned by whoever names files (the application model, an evaluation run); lives on and is called from its owner's
// thread, which needs an event loop. Design:
//  1. add() queues a waiting proposal (Proposal::Reading::waiting) with its first try due a back-off from now; a
//     full queue or a file already queued refuses it.
//  2. While files wait and none is being tried, a timer looks every `quietCheck`: the file due first is tried when
//     its time has come and the lanes are quiet. One try at a time.
//  3. A try gives the file's proposal: still waiting, it goes back with the back-off doubled; read, or ended by the
//     last try, it is settled(). drained() follows the last file's end.
// Nothing fails: a try that throws counts as a try that ran out, with one line in logNaming.
class ReadingRetries : public QObject
{
    Q_OBJECT

public:
    using Timing = RetryTiming;
    // One try at the file of `waiting` in `folder`, `last` on its last try: Pellamer::readAgain's answer.
    using Retry = std::function<QCoro::Task<Proposal>(Proposal waiting, FileUrl folder, bool last)>;
    // Whether the reading lanes are quiet now.
    using Quiet = std::function<bool()>;
    using Clock = std::function<BootClock::time_point()>;

    explicit ReadingRetries(Retry retry, Quiet quiet = &lanesQuiet, Timing timing = {}, Clock clock = &BootClock::now,
                            QObject *parent = nullptr);

    // Queues `waiting`; false, with one line in logNaming, when the queue is full. A file queued already stays as
    // it was (true).
    bool add(const Proposal &waiting, const FileUrl &folder);
    // Drops the folder's files; the answer of one being tried is dropped when it comes.
    void forget(const FileUrl &folder);
    // Files queued or being tried.
    qsizetype size() const { return m_queue.size() + (m_trying ? 1 : 0); }

    // No job in the picture lanes.
    static bool lanesQuiet();

signals:
    // The file's reading came (Proposal::Reading::inTime), or its last try ended (Proposal::Reading::ranOut).
    void settled(const pellam::FileUrl &folder, const pellam::Proposal &proposal);
    // Nothing is queued or being tried any more.
    void drained();

private:
    struct Entry
    {
        Proposal waiting;
        FileUrl folder;
        int tried = 0;
        BootClock::time_point due;
    };

    void look();
    QCoro::Task<> tryOne(Entry entry);
    void ended(Entry entry, const Proposal &proposal, bool last);

    const Retry m_retry;
    const Quiet m_quiet;
    const Timing m_timing;
    const Clock m_clock;
    QList<Entry> m_queue;
    std::optional<FileUrl> m_trying; // the folder of the file being tried, until it is forgotten
    bool m_tryForgotten = false;
    QTimer m_timer;
};

} // namespace pellam
