// The crash journal of moves: every change the organizer makes or undoes, one JSON line each, replayed at start.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>
#include <mutex>

namespace pellam {

// "moves-journal.jsonl": UTF-8, one compact JSON object per line, each ended by a line feed, in the order the changes
// happened: {"made":<entry>} after a move, {"undone":"<UUID>"} after an undo. It covers the time between a change and
// the durable save of the history that records it.
//
// Any thread may call; one lock per journal makes each append whole and each forget() a single read-filter-rewrite.
// No operation reports a failure: a journal that can't be written loses only the crash protection, never a move.
class MoveJournal
{
public:
    static constexpr auto fileName = "moves-journal.jsonl";

    // Touches no file.
    explicit MoveJournal(FileUrl url);

    // The journal the organizer writes to; nothing is journalled while it is unset. Set once at start.
    static std::shared_ptr<MoveJournal> current();
    static void setCurrent(std::shared_ptr<MoveJournal> journal);

    const FileUrl &url() const { return m_url; }

    // Appends a "made" line, synced to disk before returning.
    void noteMove(const HistoryEntry &entry);
    // Appends an "undone" line, synced to disk before returning.
    void noteUndo(const QUuid &id);
    // Removes the journal file.
    void clear();

    // Drops every line whose change `savedIn` already records. Call it only with entries that are durably stored
    // (the history store does so after each save); a line it is not sure of stays.
    void forget(const QList<HistoryEntry> &savedIn);

    struct Unsaved
    {
        // Moves the history lacks whose files are still where the move left them, in journal order.
        QList<HistoryEntry> moves;
        // Entries (of the history or of `moves`) whose undo the history lacks and whose file has left `to`.
        QSet<QUuid> undone;
    };
    // Start-up replay against the loaded history; reads the file and changes nothing.
    [[nodiscard]] Unsaved unsaved(const QList<HistoryEntry> &knownTo) const;

private:
    struct Line;

    void write(const Line &line);
    // Nothing when the file is missing, unreadable or not UTF-8.
    std::optional<QStringList> readLines() const;

    FileUrl m_url;
    mutable std::mutex m_lock;
};

} // namespace pellam
