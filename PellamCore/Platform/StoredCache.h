// The skeleton of a cache kept across runs in one property-list file: where it is stored, when it is read and when
// it is written.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileWriting.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace pellam {

// A subclass keeps its entries and says how they are stored; this class decides when. The file is read at the first
// use of the entries after use(), and written whole, atomically, `saveDelay` after the last of a run of changes, or at
// once by save(); a cache that never read its file since use() never writes it, so a stored file outlives a run that
// didn't need it.
//
// Threads: every subclass is an actor. Its entries are touched only inside locked(), under one lock, from any
// thread; writes run one at a time on the thread pool, in the order of their snapshots. The delayed save runs from
// the event loop of the application's thread. The cache must outlive the operations under way. Failure is never
// reported to a caller: a file that can't be read or decoded starts the cache empty, a failed write keeps the entries
// in memory for the next save (one log line).
class StoredCache : public QObject
{
    Q_OBJECT

public:
    ~StoredCache() override;
    StoredCache(const StoredCache &) = delete;
    StoredCache &operator=(const StoredCache &) = delete;

    // Points the cache at its file (none: nothing is read or written) and drops the entries (clear()); reads
    // nothing yet and leaves a pending save pending.
    void use(const std::optional<FileUrl> &store);
    // Writes the file now, unless no file is set or it was never read since use().
    QCoro::Task<> save();

signals:
    // After each write of the file that succeeded.
    void saved();

protected:
    // `name` is the cache's name in log lines; `access` the file's permissions.
    StoredCache(std::chrono::milliseconds saveDelay, QString name,
                FileWriting::Access access = FileWriting::Access::usual);

    // With the lock held: drop every entry (and whatever counts them).
    virtual void clear() = 0;
    // With the lock held: take the entries from the stored tree; `file` names it in log lines.
    virtual void load(const QVariant &tree, const FileUrl &file) = 0;
    // With the lock held: a copy of the entries, made into the tree to store outside the lock.
    virtual std::function<QVariant()> snapshot() const = 0;

    // Runs `work` under the lock, after reading the file when it wasn't read since use().
    template <typename Work> auto locked(Work &&work)
    {
        const std::lock_guard lock(m_lock);
        loadIfNeeded();
        return work();
    }
    // Runs `work` under the lock without reading the file.
    template <typename Work> auto lockedAsIs(Work &&work) const
    {
        const std::lock_guard lock(m_lock);
        return work();
    }
    // With the lock held: whether changed entries have a file to go to.
    bool stored() const { return m_store.has_value(); }
    // Starts (or restarts) the wait before the delayed save; any thread.
    void scheduleSave();

private:
    void loadIfNeeded();
    [[nodiscard]] bool write();

    const QString m_name;
    const FileWriting::Access m_access;
    mutable std::mutex m_lock;      // guards the fields below and the subclass's entries
    std::mutex m_writeLock;         // one write at a time; taken before m_lock
    std::optional<FileUrl> m_store; // the cache file
    bool m_loaded = false;
    QTimer m_saving; // the pending delayed save; touched only on this object's thread
};

} // namespace pellam
