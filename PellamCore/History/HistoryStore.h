// Loads and saves the history: "history.json" (the newest entries, read by the file-manager badges) and the database.
#pragma once

#include "Foundation/FileUrl.h"
#include "History/HistoryDatabase.h"
#include "History/HistoryFile.h"
#include "Moving/MoveJournal.h"
#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>

namespace pellam {

// The history is the list of every entry the application made, oldest first. "history.json" holds its newest
// `recent` entries as one top-level JSON array, replaced atomically; the database beside it ("history.sqlite")
// holds all of them and is the source of truth when it can be opened, else the JSON file serves alone.
//
// Lives on one thread (the application model's main thread) and is called only there; the database does its work
// on its own queue. Coroutines capture the store: keep it alive until they finish. Saves are written in the order
// they were made; load(), entries(), flush() and clear() see every save made before them.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype recent = historyFileLimit;
    static constexpr auto fileName = "history.json";

    // `fileUrl`: the JSON file; the database is the same path with the extension "sqlite" (JSON alone when it can't
    // be opened; not retried). `journal`, when given, is told to forget each change once a save has made it durable.
    explicit HistoryStore(FileUrl fileUrl, std::shared_ptr<MoveJournal> journal = {}, QObject *parent = nullptr);
    ~HistoryStore() override;

    // "history.json" in a support folder.
    static FileUrl fileIn(const FileUrl &supportFolder);

    const FileUrl &fileUrl() const { return m_fileUrl; }
    bool hasDatabase() const { return m_database != nullptr; }

    // Never fails. Entries that don't decode are skipped and the others kept; a "history.json" that can't be read
    // whole is first copied aside ("history.json.unreadable-<UTC time>") so no later save can lose what it held.
    QCoro::Task<QList<HistoryEntry>> load();

    // Saves the whole history. With the database: creates the folder, queues the write and returns; the database
    // stores the changed entries in one transaction, then rewrites the JSON file (failures there are not reported).
    // Without: writes the JSON file before returning. Throws std::runtime_error with the system's description when
    // the folder can't be made or, without the database, the file can't be written; the old file then stays.
    void save(const QList<HistoryEntry> &history);

    // Stores entries in the database only, leaving the JSON file alone: for entries of batches older than the loaded
    // history (marked undone, say). Does nothing without the database.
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
    HistoryDatabase::Saved afterSave(bool announce);

    FileUrl m_fileUrl;
    std::shared_ptr<MoveJournal> m_journal;
    // Set when "history.json" could not be read whole nor copied aside: it is then never replaced.
    bool m_fileKept = false;
    std::unique_ptr<HistoryDatabase> m_database;
};

} // namespace pellam
