// Start-up's sweep for what a move cut short left behind: files under a temporary name, unfinished copies, and Trash
// records of moves never made.
#pragma once

#include "Foundation/FileUrl.h"
#include "Moving/MoveJournal.h"
#include "Platform/FileLocator.h"
#include "Records/HistoryEntry.h"

#include <QList>

// Stateless and blocking: run it on the thread pool. Call it at start-up after the history is loaded, before the
// journal's replay (which looks for files at their new places) and before any sort or undo begins, since a move under
// way would look like one cut short. Never fails: what can't be done is logged and left as it is.
namespace pellam::Leftovers {

// What the sweep did.
struct Swept
{
    QList<FileUrl> restored; // the places files under a temporary name were put back at
    QList<FileUrl> removed;  // the unfinished copies removed

    friend bool operator==(const Swept &, const Swept &) = default;
};

// Looks in the `watched` folders and their subfolders within `bounds`, and in the folders of the journal's moves.
//
// A file under the temporary name of a change of letter case (FileMover::renamingPrefix and a UUID) is one a crash
// caught between the change's two steps. The move that recorded its inode in that folder, newest first among the
// journal's and then `history`'s, names its place: the move's new name, else its old one when the new one is taken,
// else the first free numbered variant of the new one. Without such a move it stays where it is, logged.
//
// A plain file under the temporary name of a copy to another drive (FileMover::copyingPrefix and a UUID) is a copy a
// crash cut short before it was put in place; the original was never removed, since that comes only after. It is
// removed, the one file the application ever removes, unless a move of the journal or `history` names that path as a
// file's place.
Swept sweep(const QList<FileUrl> &watched, const MoveJournal &journal, const QList<HistoryEntry> &history,
            SearchBounds bounds = {});

// The records a Trash keeps of the journal's moves into it that were never made (a crash came between the record and
// the move): each goes once nothing is at the move's place (Trash::forget), so that the Trash lists no file it lacks.
// Call it before the journal is dropped. Answers the places whose records went.
QList<FileUrl> forgetUnmadeTrashMoves(const MoveJournal &journal);

} // namespace pellam::Leftovers
