// One run of moves: proposals carried out in order on a pool thread, each outcome passed on as it is done.
#pragma once

#include "Model/OutcomeQueue.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// A plain value holding its own copies of everything it needs, so that it never touches the model: a folder page's
// sort, an arrivals run and a sort at once each fill one in on the main thread and read its outcomes there. Every
// look at the disk (the caller's check, the moves) happens in run(), on the pool.
//
// The proposals go to the organizer a group at a time (Organizer::changesPerSync files to move), so that the journal
// syncs once per group: the check is asked for each file of a group before the group's first move.
//
// One stop rule for every caller: a move the journal can't record (Organizer::NotRecorded) ends the run after its
// outcome, since every later move would fail alike; a cancelled `stop` ends it between two files, and so does the
// journal it was made under ceasing to be the current one (its model closed), so that no move goes unjournalled. Any
// other failure, a missing file included, is that proposal's outcome and the run goes on.
struct MoveRun
{
    // What the caller's check says of a proposal just before its group's turn.
    enum class Verdict {
        move,
        leave, // stays as it is: an outcome neither applied nor failed
        gone,  // no longer there: an outcome that is missing()
    };
    // Called on the pool thread: it may read the disk, and reads the model only through copies it holds.
    using Check = std::function<Verdict(const Proposal &)>;
    // Where the files go: as the proposals say (Organizer::apply), or into the Trash (Organizer::trash), where only
    // each proposal's file and summary count.
    enum class Mode { sort, trash };

    // What became of one proposal tried. A plain value.
    struct Outcome
    {
        Proposal proposal;
        std::optional<Organizer::Applied> applied;
        std::exception_ptr failure; // set when the move failed

        // The check left the file as it is.
        bool left() const { return !applied && !failure; }
        // The file was no longer where the proposal saw it.
        bool missing() const;
        // The journal refused the move: nothing after it was tried.
        bool endsRun() const;
    };

    QList<Proposal> proposals; // carried out in this order, each name as given
    QUuid batch;
    PellamSettings settings;
    // No destination may lie outside it; empty: each file's own folder (files handed in from anywhere).
    FileUrl folder;
    // None moves every proposal.
    Check check;
    // The journal current where the run is made (the main thread); the run moves only while it stays current.
    std::shared_ptr<MoveJournal> journal = MoveJournal::current();
    Mode mode = Mode::sort;

    // Carries the proposals out on the calling thread (blocks: run it on the pool), pushes one outcome for each
    // proposal tried (quick moves' outcomes go a few milliseconds' worth at a time), then finishes the queue.
    void run(OutcomeQueue<Outcome> &outcomes, const CancelToken &stop) const;
    // run() on a copy, on the global pool; the outcomes come through the queue answered, to be read on the thread
    // that called.
    [[nodiscard]] std::shared_ptr<OutcomeQueue<Outcome>> start(const CancelToken &stop) const;

    // What runs carried out in turn came to, in order: the entries of the files moved, and one sentence for each file
    // that failed or whose original stayed behind (a copy across drives is still an entry, so it can be undone).
    struct Moved
    {
        QList<HistoryEntry> entries;
        QStringList failures;
    };
    // Starts each run once the one before it ended, on the pool, and resumes on the calling thread; a move the journal
    // refuses ends them all, a cancelled `stop` ends them after the file being moved. Never throws.
    static QCoro::Task<Moved> inTurn(QList<MoveRun> runs, CancelToken stop);

private:
    // The outcome the check decides on its own (left, gone, or the check failed); nothing for a file to move.
    std::optional<Outcome> judge(const Proposal &proposal) const;
};

} // namespace pellam
