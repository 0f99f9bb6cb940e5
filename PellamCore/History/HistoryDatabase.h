// The lasting store of the whole history: every entry ever saved, one SQLite row each, beside "history.json".
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/Sqlite.h"
#include "History/HistoryFile.h"
#include "Records/HistoryEntry.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

namespace pellam {

// Table "entries" (id TEXT PRIMARY KEY, batch TEXT, entry BLOB), row order = first stored, indexed by batch. Owns
// the connection (WAL, each commit synced to disk) and the record of what each row holds. Every call blocks on SQLite
// and the disk, so one thread or serial queue owns the object and makes all its calls (the history store keeps it on
// its queue). No operation reports a failure: a statement that fails makes its operation store or answer nothing, and
// is logged.
class HistoryDatabase
{
public:
    // The schema this build writes. Older files are brought up step by step; a newer one is left alone.
    static constexpr int schemaVersion = 1;

    // Opens or creates the database file (and its folder) and brings its schema up to date; nothing when it can't be
    // opened or carries a schema newer than this build knows.
    static std::unique_ptr<HistoryDatabase> open(const FileUrl &url);

    bool isEmpty();
    // The newest `count` entries, oldest first. Rows that don't decode are skipped and left in the table.
    QList<HistoryEntry> newest(qsizetype count);
    // The entries of one batch, oldest first.
    QList<HistoryEntry> batch(const QUuid &batch);

    // Stores, in one transaction, the entries that differ from what their rows hold; then, when `alsoTo` is given,
    // replaces that JSON file with the newest `historyFileLimit` entries of `entries` (a failure there keeps the old
    // file). Answers the entries as the database now durably holds them (committed): an entry whose row could not
    // be stored is missing, or appears in its earlier stored form.
    QList<HistoryEntry> write(const QList<HistoryEntry> &entries, const std::optional<FileUrl> &alsoTo = std::nullopt);
    // Stores, in one transaction after the rows there, the entries whose id has no row yet; rows already there keep
    // what they hold.
    void adopt(const QList<HistoryEntry> &entries);
    // Deletes every row.
    void clear();

private:
    HistoryDatabase(FileUrl url, SqliteDatabase database);

    // What storing an entry does to a row of the same id.
    enum class OnConflict { replace, keep };

    template <typename Bind> QList<HistoryEntry> select(const char *query, Bind bind);
    QList<HistoryEntry> store(const QList<HistoryEntry> &entries, OnConflict onConflict);

    FileUrl m_url;
    SqliteDatabase m_database;
    // What each row holds, for the entries stored or loaded on this connection: writes skip entries equal to it.
    QHash<QUuid, HistoryEntry> m_written;
};

} // namespace pellam
