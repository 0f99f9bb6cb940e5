// The journal lines of the organizer's moves and the identity they record, for its steps in several files.
#pragma once

#include "Platform/FileIdentity.h"
#include "Records/HistoryEntry.h"

#include <QList>

#include <optional>

namespace pellam {
class MoveJournal;
}

// Any thread; `journal` may be null (nothing is journalled then).
namespace pellam::Organizer {

// Writes the entries' "made" lines with one sync; without them none of their moves may be made. Throws NotRecorded,
// naming the first entry's file, when they can't be written.
void journalMoves(MoveJournal *journal, const QList<HistoryEntry> &entries);

// Takes back the lines of moves that were journalled but won't be made, with one rewrite.
void withdraw(MoveJournal *journal, const QList<std::optional<HistoryEntry>> &noted);

// The entry's identity and size from the file as it is at `to`.
void record(HistoryEntry &entry, const FileIdentity &file);
bool sameRecord(const HistoryEntry &a, const HistoryEntry &b);

// The entry takes the identity of its file read right after the move, journalled again when it differs from the one
// its line holds (the file got a new inode on the way); a failure to write it is logged only.
void recordMoved(MoveJournal *journal, HistoryEntry &entry, const FileIdentity &now);

} // namespace pellam::Organizer
