// The journal lines of moves: written before the moves, withdrawn for moves not made.
#include "Moving/JournalLines.h"

#include "Foundation/Logging.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::Organizer {

void journalMoves(MoveJournal *journal, const QList<HistoryEntry> &entries)
{
    // Returns normally, so a caller without a journal goes on to make its moves.
    if (!journal || entries.isEmpty())
        return;
    try {
        journal->noteMoves(entries);
    } catch (const std::system_error &error) {
        // The list isn't empty here. Three entries are logged as the first "and 2 after it".
        const HistoryEntry &first = entries.first();
        qCWarning(logMoves) << "Move of" << first.from.path() << "and" << entries.size() - 1
                            << "after it not made: journal" << journal->url().path() << error.what();
        throw NotRecorded(error.code(), u"Sorting stopped at %1, which stays where it is: Quillory couldn't write its "
                                        "record of the move (%2)."_s.arg(quotedName(first.from.fileName()),
                                                                         inPlainWords(error.code())));
    }
}

void withdraw(MoveJournal *journal, const QList<std::optional<HistoryEntry>> &noted)
{
    QList<HistoryEntry> lines;
    // Gaps stand for moves that have no line to take back.
    for (const std::optional<HistoryEntry> &line : noted) {
        if (line)
            lines.append(*line);
    }
    // MoveJournal::forget goes by id: it drops the "made" lines of these entries, and an "undone"
    // line only where the entry itself is marked undone.
    if (journal && !lines.isEmpty())
        journal->forget(lines);
}

void record(HistoryEntry &entry, const FileIdentity &file)
{
    const Identity identity = Organizer::identity(file);
    entry.fileID = identity.fileID;
    entry.device = identity.device;
    entry.size = file.size;
}

// Leaves out id and paths: it tells whether the recorded identity changed, not whether two entries
// are the same move.
bool sameRecord(const HistoryEntry &a, const HistoryEntry &b)
{
    return a.fileID == b.fileID && a.device == b.device && a.size == b.size;
}

void recordMoved(MoveJournal *journal, HistoryEntry &entry, const FileIdentity &now)
{
    // Copied before record() overwrites the entry, or there would be nothing to compare with. The
    // entry is updated even without a journal.
    const HistoryEntry journalled = entry;
    record(entry, now);
    if (!journal || sameRecord(entry, journalled))
        return;
    try {
        // The entry keeps its id and paths, so on reading the journal back this later line
        // corrects the identity and size of the first one instead of adding a move. The move is
        // already made, so a failure here can't stop it.
        journal->noteMove(entry);
    } catch (const std::system_error &error) {
        qCWarning(logMoves) << "Move of" << entry.from.path()
                            << "made, but its new identity not journalled:" << error.what();
    }
}

} // namespace pellam::Organizer
