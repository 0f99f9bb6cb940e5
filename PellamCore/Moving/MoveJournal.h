// The crash journal of moves: every change the organizer makes or undoes, one JSON line each, replayed at start.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileSystemCalls.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>

namespace pellam {

// "moves-journal.jsonl": UTF-8, one compact JSON object per line, each ended by a line feed, in the order the changes
// happened: {"made":<entry>} before a move, {"undone":"<UUID>"} after an undo. A second "made" line of the same
// change, from and to, written after the move, corrects the identity the first one recorded (the file got a new
// inode on the way). The journal covers the time between a change and the durable save of the history that records it.
//
// Any thread may call; one lock per journal makes each append whole and each forget() a single read-filter-rewrite.
// Lines are read one by one from the raw bytes: a line that is torn, or not even text, is skipped (and logged) alone.
// Only noteMoves() reports a failure, since a move its line can't cover must not be made.
//
// A group of changes is noted with one write and one sync before any of them is made: a "made" line of a move that
// did not happen is harmless to replay, which keeps a move only when a file is at its `to`, and an "undone" line of an
// undo that did not happen is too, since replay counts an undo only when the file has left `to`. Lines of changes
// that were not made are withdrawn (forget(), forgetUndos()) so that no later file at that place is taken for them.
class MoveJournal
{
public:
    static constexpr auto fileName = "moves-journal.jsonl";

    // Touches no file. `calls` write and sync the lines (replaceable for tests).
    explicit MoveJournal(FileUrl url, FileSystemCalls calls = FileSystemCalls::systemCalls());

    // The journal the organizer writes to; nothing is journalled while it is unset. Set once at start.
    static std::shared_ptr<MoveJournal> current();
    static void setCurrent(std::shared_ptr<MoveJournal> journal);

    const FileUrl &url() const { return m_url; }

    // Appends a "made" line for each entry, in order, with one write synced to disk before returning. Throws
    // std::system_error with the system's errno when the lines could not be written and synced whole (the folder
    // can't be made, the drive is full or read-only); whatever part of them reached the file is then taken back.
    void noteMoves(const QList<HistoryEntry> &entries);
    void noteMove(const HistoryEntry &entry) { noteMoves({entry}); }
    // Appends an "undone" line for each id, in order, with one write synced to disk before returning. A failure is
    // logged only (and what reached the file taken back): the undos lose their crash protection, nothing else.
    void noteUndos(const QList<QUuid> &ids);
    void noteUndo(const QUuid &id) { noteUndos({id}); }
    // Removes the journal file.
    void clear();

    // Drops every line whose change `savedIn` already records, and torn lines with them; a journal with nothing to
    // drop is left as it is. Call it only with entries that are durably stored (the history store does so after each
    // save); a line it is not sure of stays.
    void forget(const QList<HistoryEntry> &savedIn);
    // Drops the "undone" lines of `ids`: undos noted ahead that were not made.
    void forgetUndos(const QList<QUuid> &ids);
    // Drops the lines written exactly as in `lines` (as unsaved() read them): lines appended since stay.
    void forgetLines(const QSet<QByteArray> &lines);

    struct Unsaved
    {
        // Moves the history lacks whose files are still where the move left them, in journal order.
        QList<HistoryEntry> moves;
        // Entries (of the history or of `moves`) whose undo the history lacks and whose file has left `to`.
        QSet<QUuid> undone;
        // Every line that decoded, as written: what the start forgets once the repaired history is durable.
        QSet<QByteArray> read;
    };
    // Start-up replay against the loaded history; reads the file and changes nothing.
    [[nodiscard]] Unsaved unsaved(const QList<HistoryEntry> &knownTo) const;

    // Every move the journal records, wherever its file is now, in journal order, identities corrected.
    [[nodiscard]] QList<HistoryEntry> moves() const;

private:
    struct Line;

    // Rewrites the file with the lines that decode and `keep` keeps, under the lock; untouched when all are kept.
    void keepOnly(const std::function<bool(const Line &)> &keep);
    // Appends the lines with one write and one sync. Throws std::system_error: the errno, and the step that failed.
    void write(const QList<Line> &lines);
    // The lines as written, without their line feeds; nothing when the file is missing or unreadable.
    std::optional<QList<QByteArray>> readLines() const;
    // The lines that decode.
    QList<Line> decodedLines() const;

    FileUrl m_url;
    FileSystemCalls m_calls;
    mutable std::mutex m_lock;
};

} // namespace pellam
