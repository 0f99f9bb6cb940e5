// The lasting store of the whole history: every entry ever saved, one SQLite row each, beside "history.json".
#pragma once

#include "Async/SerialQueue.h"
#include "History/HistoryFile.h"
#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// Table "entries" (id TEXT PRIMARY KEY, batch TEXT, entry BLOB), row order = first stored, indexed by batch. The
// connection (WAL) and the record of what each row holds live on one serial queue; every operation is one job there,
// run in the order it was queued. Any thread may call. Waiting operations are coroutines that resume on the caller's
// thread; never await one from inside a `Saved` callback (it runs on the queue and would wait for itself).
// No operation reports a failure: a statement that fails makes its operation store or answer nothing.
class HistoryDatabase
{
public:
    // The schema this build writes. Older files are brought up step by step; a newer one is left alone.
    static constexpr int schemaVersion = 1;

    // Called on the database's queue after a write, with the saved list's entries as the database now durably holds
    // them (committed): an entry whose row could not be stored is missing, or appears in its earlier stored form.
    using Saved = std::function<void(const QList<HistoryEntry> &durable)>;

    // Opens or creates the database file (and its folder); nothing when it can't be opened or carries a schema newer
    // than this build knows.
    static std::unique_ptr<HistoryDatabase> open(const FileUrl &url);
    // Runs every job already queued, then closes the connection.
    ~HistoryDatabase();

    QCoro::Task<bool> isEmpty();
    // The newest `count` entries, oldest first. Rows that don't decode are skipped and left in the table.
    QCoro::Task<QList<HistoryEntry>> newest(qsizetype count);
    // The entries of one batch, oldest first.
    QCoro::Task<QList<HistoryEntry>> batch(const QUuid &batch);

    // Queues a save and returns at once: stores, in one transaction, the entries that differ from what their rows
    // hold; then, when `alsoTo` is given, replaces that JSON file with the newest `historyFileLimit` entries of
    // `entries` (a failure there keeps the old file); then calls `saved`.
    void write(QList<HistoryEntry> entries, std::optional<QString> alsoTo = std::nullopt, Saved saved = {});
    // Completes once every job queued before it has run.
    QCoro::Task<> flush();
    // Deletes every row.
    QCoro::Task<> clear();

private:
    struct State;
    explicit HistoryDatabase(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
    // Declared last so that it goes first: its jobs use m_state.
    SerialQueue m_queue;
};

} // namespace pellam
