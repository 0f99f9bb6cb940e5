// Remembers what was read from each file, keyed by the file's identity, across runs in "content-cache.plist".
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileTime.h"
#include "Platform/StoredCache.h"
#include "Records/FileContent.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>
#include <set>
#include <utility>

namespace pellam {

// One reading per file, keyed by device and inode, so that a file renamed or moved within its file system keeps its
// reading. A lookup is a hit only while the file's size and modification time are those kept, to the nanosecond (for
// an entry an earlier build stored to the millisecond: within a millisecond). An empty reading (a default record: the
// reading guard's answer for a suspect path gives one) is kept together with the path it was read at and is a hit only
// at that path, so the same file under another path is read again, as the guard means it to be.
//
// The file is a binary property list tagged with `engine`; one of another version, or one that doesn't decode
// whole, is ignored and replaced at the next save. When it is read and written: StoredCache.
//
// Threads: an actor (StoredCache). Every operation may be called from any thread whose coroutines run on an event
// loop; lookups and keeps run on the thread pool, so file work never runs on the caller's thread.
class ContentCache : public StoredCache
{

public:
    static constexpr int engine = 8;
    static constexpr auto fileName = "content-cache.plist";

    struct Tuning
    {
        std::chrono::milliseconds saveDelay{4000};
        qsizetype capacity = 40000; // after a keep, only the entries of the newest files stay
    };

    struct Entry
    {
        qint64 size = 0;
        FileTime modified = unknownFileTime;
        FileContent content;
        std::optional<QString> path;   // only for empty readings: the path they were read at
        bool millisecondsOnly = false; // `modified` as an earlier build stored it, rounded to the millisecond
    };

    ContentCache();
    explicit ContentCache(Tuning tuning);

    // The application's one cache, made on first use, its delayed saves on the application's thread.
    static ContentCache &shared();

    // The reading kept for the file when it is unchanged, else nothing.
    QCoro::Task<std::optional<FileContent>> content(FileUrl url);
    // Keeps the reading under the file's identity and schedules a save; nothing when the file has no identity.
    QCoro::Task<> keep(FileContent content, FileUrl url);
    // The entries in memory; doesn't load the file.
    qsizetype count() const;

    // The file's identity (symbolic links followed, so a reading of the target is checked against the target);
    // nothing when it can't be had. Its entry is kept under its key(). Blocking, on the caller's thread.
    static std::optional<FileIdentity> identity(const FileUrl &url);

private:
    void clear() override;
    void load(const QVariant &tree, const FileUrl &file) override;
    std::function<QVariant()> snapshot() const override;

    // With the lock held.
    [[nodiscard]] std::optional<FileContent> lookUp(const FileUrl &url, const std::optional<FileIdentity> &identity);
    // With the lock held; true when the reading was stored and a save is due.
    [[nodiscard]] bool store(const FileContent &content, const FileUrl &url,
                             const std::optional<FileIdentity> &identity);
    // With the lock held: drops the entries of the oldest files until no more than the capacity are left.
    void dropOldest();

    const Tuning m_tuning;
    // Under the cache's lock, changed together: the entries, and their keys by the file's modification time (oldest
    // first; among equal times, by key), so that the oldest goes without a pass over them all.
    QHash<QString, Entry> m_entries;
    std::set<std::pair<FileTime, QString>> m_ages;
};

} // namespace pellam
