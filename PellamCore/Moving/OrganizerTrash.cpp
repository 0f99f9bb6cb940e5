// Setting files aside into the Trash as journalled groups, each place taken and journalled before its move.
#include "Moving/JournalLines.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Platform/Trash.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Organizer {
namespace {

// A file whose place in the Trash is taken and whose entry is built; nothing moved yet.
struct Reserved
{
    Trash::Place place;
    HistoryEntry entry;
};

Reserved reserve(const Proposal &proposal, const QUuid &batch)
{
    const FileUrl &file = proposal.original();
    const auto before = FileIdentity::of(file);
    Reserved reserved{Trash::reserve(file), HistoryEntry{.id = QUuid::createUuid(),
                                                         .batch = batch,
                                                         .date = QDateTime::currentDateTimeUtc(),
                                                         .from = file,
                                                         .summary = proposal.summary}};
    reserved.entry.to = reserved.place.url();
    // The Trash is on the file's drive: the identity read now still names the file there.
    if (before)
        record(reserved.entry, *before);
    return reserved;
}

// Places taken for moves that won't be made: their lines withdrawn (when written) and their records given back.
void giveBack(MoveJournal *journal, const QList<std::optional<Reserved>> &reserved)
{
    QList<std::optional<HistoryEntry>> lines;
    for (const std::optional<Reserved> &one : reserved) {
        if (!one)
            continue;
        lines.append(one->entry);
        Trash::release(one->place);
    }
    withdraw(journal, lines);
}

// The move of a file whose line is written. On failure the line is withdrawn while nothing is at its `to`.
Applied moveIn(const Proposal &proposal, const Reserved &reserved, const FileMover &mover, MoveJournal *journal)
{
    const FileUrl &file = proposal.original();
    MoveOutcome outcome;
    try {
        outcome = Trash::moveInto(reserved.place, file, mover);
    } catch (...) {
        if (!reserved.place.file.folder.identityOf(reserved.place.file.name))
            withdraw(journal, {reserved.entry});
        throw;
    }
    Applied applied{reserved.entry, std::nullopt};
    recordMoved(journal, applied.entry, outcome.identity);
    if (outcome.keptSource())
        applied.sourceKept =
            SourceKept(outcome.sourceKept, u"%1 was copied to the Trash, but the original couldn't be removed (%2), so "
                                           "it is now in both places."_s.arg(quotedName(file.fileName()),
                                                                             inPlainWords(outcome.sourceKept)));
    return applied;
}

// One group of at most changesPerSync files; false when it ended early.
bool trashGroup(const QList<Proposal> &proposals, qsizetype offset, const QUuid &batch, const FileMover &mover,
                const std::function<bool()> &stopped, const std::function<void(qsizetype, Attempt)> &done)
{
    const auto journal = MoveJournal::current();
    QList<std::optional<Reserved>> reserved(proposals.size());
    QList<std::exception_ptr> failed(proposals.size());
    QList<HistoryEntry> lines;
    for (qsizetype n = 0; n < proposals.size(); ++n) {
        try {
            reserved[n] = reserve(proposals[n], batch);
            lines.append(reserved[n]->entry);
        } catch (...) {
            failed[n] = std::current_exception();
        }
    }
    std::exception_ptr refused;
    try {
        journalMoves(journal.get(), lines);
    } catch (const NotRecorded &) {
        refused = std::current_exception();
        giveBack(nullptr, std::exchange(reserved, QList<std::optional<Reserved>>(proposals.size())));
    }
    for (qsizetype n = 0; n < proposals.size(); ++n) {
        if (offset + n > 0 && stopped && stopped()) {
            giveBack(journal.get(), reserved.mid(n));
            return false;
        }
        Attempt attempt;
        // A file that fails anyway is told so first; the first one ready ends the group when nothing was written.
        const bool ends = !failed[n] && refused;
        if (failed[n] || refused) {
            attempt.failure = failed[n] ? failed[n] : refused;
        } else {
            try {
                attempt.applied = moveIn(proposals[n], *reserved[n], mover, journal.get());
            } catch (...) {
                attempt.failure = std::current_exception();
            }
            reserved[n].reset();
        }
        done(offset + n, std::move(attempt));
        if (ends)
            return false;
    }
    return true;
}

} // namespace

void trash(const QList<Proposal> &proposals, const QUuid &batch, const FileMover &mover,
           const std::function<bool()> &stopped, const std::function<void(qsizetype, Attempt)> &done)
{
    for (qsizetype first = 0; first < proposals.size(); first += changesPerSync) {
        if (!trashGroup(proposals.mid(first, changesPerSync), first, batch, mover, stopped, done))
            return;
    }
}

} // namespace pellam::Organizer
