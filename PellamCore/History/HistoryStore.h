// Loads and saves the history: "history.json" (the newest entries, read by the file-manager badges) and the database.
#pragma once

#include "Async/SerialQueue.h"
#include "Foundation/FileUrl.h"
#include "History/HistoryDatabase.h"
#include "History/HistoryFile.h"
#include "Moving/MoveJournal.h"
#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <future>
#include <memory>

namespace pellam {

// The history is the list of every entry the application made, oldest first. "history.json" holds its newest
// `recent` entries as one top-level JSON array, replaced atomically; the database beside it ("history.sqlite")
// holds all of them and is the source of truth when it can be opened, else the JSON file serves alone.
//
// Lives on one thread (the application model's main thread) and is called only there, yet never waits on SQLite or
// the disk: opening the database (and upgrading its schema), loading, saving, look-ups and clearing are jobs on the
// store's own serial queue, which alone owns the database and what is known of "history.json". They run in the
// order they were asked for; the coroutines resume on the caller's thread. Coroutines capture the store: keep it
// alive until they finish.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype recent = historyFileLimit;
    static constexpr auto fileName = "history.json";

    // Returns at once; the database opens on the queue. `fileUrl`: the JSON file; the database is the same path with
    // the extension "sqlite" (JSON alone when it can't be opened; not retried). `journal`, when given, is told to
    // forget each change once a save has made it durable.
    explicit HistoryStore(FileUrl fileUrl, std::shared_ptr<MoveJournal> journal = {}, QObject *parent = nullptr);
    // Waits for every job already asked for, so no save is dropped, then closes the database on the queue.
    ~HistoryStore() override;

    // "history.json" in a support folder.
    static FileUrl fileIn(const FileUrl &supportFolder);

    const FileUrl &fileUrl() const { return m_fileUrl; }
    // Whether the database opened.
    QCoro::Task<bool> hasDatabase();

    // Never fails. Entries of "history.json" that the database lacks are stored in it first (those saved while it
    // could not be opened). Entries that don't decode are skipped and the others kept; a "history.json" that can't be
    // read whole is first copied aside ("history.json.unreadable-<UTC time>") so no later save can lose what it held.
    QCoro::Task<QList<HistoryEntry>> load();

    // Saves the whole history, queued at once. With the database: creates the folder, stores the changed entries in
    // one transaction, then rewrites the JSON file (failures there are logged, not reported). Without: writes the
    // JSON file. Completes once the save is durable; throws std::runtime_error with the system's description when
    // the folder can't be made or, without the database, the file can't be written; the old file then stays. A
    // caller that doesn't await it leaves the save queued and its failure unseen.
    QCoro::Task<> save(const QList<HistoryEntry> &history);

    // load() waited for on the calling thread, after the queue's earlier jobs: for the application's start, which
    // needs the history before anything else runs. Never call it from a job of the queue. After loadAhead(), it
    // waits for that load instead, unless the store was changed since.
    QList<HistoryEntry> loadWaiting();
    // Queues the load the next loadWaiting() gives, for a start that has other work to do first. A save or a clear
    // asked for after it drops it: loadWaiting() then loads afresh, after them.
    void loadAhead();
    // save() queued at once without a task to await: `whenDurable` runs on the store's queue once the history is
    // durable, before any later job. A failure is logged and skips it.
    void saveInBackground(const QList<HistoryEntry> &history, std::function<void()> whenDurable);

    // Stores entries in the database only, leaving the JSON file alone: for entries of batches older than the loaded
    // history (marked undone, say). Queued at once; does nothing without the database.
    void saveOutsideFile(const QList<HistoryEntry> &entries);

    // The entries of one batch held in the database, oldest first; empty without the database.
    QCoro::Task<QList<HistoryEntry>> entries(const QUuid &inBatch);
    // Completes once every save made before it is written.
    QCoro::Task<> flush();
    // Empties the database and removes the JSON file.
    QCoro::Task<> clear();

Q_SIGNALS:
    // On this store's thread, once a save is durable (committed to the database, or the JSON file synced to disk
    // without one) and the JSON file rewritten: the hook for telling other processes that the history changed.
    // `durable` is the saved list as it is now stored (entries whose rows failed are left out).
    void saved(const QList<HistoryEntry> &durable);

private:
    // The jobs, on the queue.
    QList<HistoryEntry> loadNow();
    void saveNow(const QList<HistoryEntry> &history);
    void clearNow();
    // Tells the journal, and with `announce` this store's thread, what a save made durable.
    void afterSave(const QList<HistoryEntry> &durable, bool announce);

    const FileUrl m_fileUrl;
    const std::shared_ptr<MoveJournal> m_journal;
    // Touched only by jobs on the queue.
    std::unique_ptr<HistoryDatabase> m_database;
    // Set when "history.json" could not be read whole nor copied aside: it is then never replaced.
    bool m_fileKept = false;
    // The load loadAhead() queued, until loadWaiting() takes it or a change drops it. Touched on the caller's thread.
    std::shared_future<QList<HistoryEntry>> m_ahead;
    // Declared last so that it goes first, running its jobs while everything they use is still there.
    SerialQueue m_queue;
};

} // namespace pellam
