// Putting back files stranded under a temporary name, removing unfinished copies and records of unmade Trash moves.
#include "Moving/Leftovers.h"

#include "Foundation/Logging.h"
#include "Naming/NameBuilder.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileMover.h"
#include "Platform/MoveFailure.h"
#include "Platform/Trash.h"

#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pellam::Leftovers {
namespace {

// A file found under a temporary name, with its identity as the walk saw it; moveOf matches that
// against the records and removeCopy checks it again before deleting.
struct Leftover
{
    FileUrl url;
    FileMover::Temporary kind;
    FileIdentity identity;
    bool plainFile = false;
};

// The newest move that recorded this file's inode in the folder it was found in.
const HistoryEntry *moveOf(const Leftover &file, const QList<HistoryEntry> &moves)
{
    const FileUrl folder = file.url.parent();
    // Read from the back because sweep puts the journal's moves after the history's, so the newest
    // match wins.
    for (auto move = moves.crbegin(); move != moves.crend(); ++move) {
        // A move without a device matches on the inode alone. A negative device matches nothing;
        // cast to unsigned it would become a huge number that could equal a real one.
        const bool sameFile = move->fileID == file.identity.inode &&
                              (!move->device || (*move->device >= 0 && quint64(*move->device) == file.identity.device));
        // Inode numbers are reused after a file is deleted, so the move must also have touched the
        // folder the file lies in.
        if (sameFile && (move->to.parent() == folder || move->from.parent() == folder))
            return &*move;
    }
    return nullptr;
}

// Puts the file under the first of the move's names that is free; never replaces.
std::optional<FileUrl> putBack(const Leftover &file, const HistoryEntry &move)
{
    // All three names are worked out before the first try. A taken name leads on to the next, any
    // other failure ends the attempt, and if all are taken the file keeps its temporary name.
    for (const FileUrl &place : {move.to, move.from, NameBuilder::uniqueURL(move.to, file.url)}) {
        try {
            (void)FileMover().move(file.url, place);
            qCInfo(logMoves) << "Put" << file.url.path() << "back at" << place.path();
            return place;
        } catch (const MoveFailure &failure) {
            if (failure.code() != std::errc::file_exists) {
                qCWarning(logMoves) << "Stranded file" << file.url.path() << "not put back at" << place.path() << ":"
                                    << failure.what();
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// Removes an unfinished copy, while it is still the very file looked at.
bool removeCopy(const Leftover &file)
{
    // Looked up again because the name may have passed to another file since the walk, and unlink
    // goes by name only.
    const auto now = FileIdentity::of(file.url);
    if (!now || !now->sharesInode(file.identity))
        return false;
    if (::unlink(file.url.nativePath().constData()) != 0) {
        // Saved first, since logging may itself change errno.
        const int error = errno;
        qCWarning(logMoves) << "Unfinished copy" << file.url.path() << "not removed:" << qt_error_string(error);
        return false;
    }
    qCInfo(logMoves) << "Removed the unfinished copy" << file.url.path();
    return true;
}

QList<Leftover> leftoversIn(const QList<FileUrl> &folders, SearchBounds bounds)
{
    QList<Leftover> found;
    FileLocator::walk(folders, bounds, [&](const FileUrl &entry, const struct stat &status) {
        // An ordinary name has no temporary kind and is passed over. Whether the entry is a
        // regular file is noted here, so that sweep never unlinks a link or folder.
        if (const auto kind = FileMover::temporaryOf(entry.fileName()))
            found.append({entry, *kind, FileIdentity::fromStat(status), S_ISREG(status.st_mode)});
        return false;
    });
    return found;
}

} // namespace

Swept sweep(const QList<FileUrl> &watched, const MoveJournal &journal, const QList<HistoryEntry> &history,
            SearchBounds bounds)
{
    const QList<HistoryEntry> journalled = journal.moves();
    // The journal's moves are newer than the history's.
    const QList<HistoryEntry> moves = history + journalled;
    // Every path a move names as a file's place. A file there is kept even when its name looks
    // like that of an unfinished copy.
    QSet<FileUrl> places;
    for (const HistoryEntry &move : moves)
        places << move.from << move.to;
    // Only the journal's moves add folders, which may lie outside the watched ones; the history's
    // serve just for matching.
    QList<FileUrl> moveFolders;
    for (const HistoryEntry &move : journalled) {
        for (const FileUrl &folder : {move.from.parent(), move.to.parent()}) {
            if (!moveFolders.contains(folder))
                moveFolders.append(folder);
        }
    }
    QList<Leftover> leftovers = leftoversIn(watched, bounds);
    // A move's folder may also be a watched one. Without this check its files would be handled
    // twice, the second time after they had been moved or removed.
    QSet<FileUrl> seen;
    for (const Leftover &file : leftovers)
        seen.insert(file.url);
    for (const Leftover &file : leftoversIn(moveFolders, {.depth = 0, .entries = bounds.entries})) {
        if (!seen.contains(file.url))
            leftovers.append(file);
    }

    Swept swept;
    for (const Leftover &file : leftovers) {
        // Copies never reach moveOf: they are removed or left, not put back.
        if (file.kind == FileMover::Temporary::copying) {
            if (file.plainFile && !places.contains(file.url) && removeCopy(file))
                swept.removed.append(file.url);
            continue;
        }
        // Points into `moves`, which must stay unchanged while the pointer is in use.
        const HistoryEntry *move = moveOf(file, moves);
        if (!move) {
            qCWarning(logMoves) << "Stranded file" << file.url.path() << "left as it is: no move records it";
            continue;
        }
        if (const auto place = putBack(file, *move))
            swept.restored.append(*place);
    }
    return swept;
}

QList<FileUrl> forgetUnmadeTrashMoves(const MoveJournal &journal)
{
    QList<FileUrl> forgotten;
    // Asks about every move in the journal, whether or not it went to a Trash; only places where a
    // record was dropped are answered.
    for (const HistoryEntry &move : journal.moves()) {
        if (Trash::forget(move.to))
            forgotten.append(move.to);
    }
    return forgotten;
}

} // namespace pellam::Leftovers
