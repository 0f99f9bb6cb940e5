// Remembers what was read from each file, keyed by the file's identity, across runs in "content-cache.plist".
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileTime.h"
#include "Records/FileContent.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <mutex>
#include <optional>

namespace pellam {

// One reading per file, keyed by device and inode, so that a file renamed or moved within its file system keeps its
// reading. A lookup is a hit only while the file's size and modification time are those kept, to the nanosecond (for
// an entry an earlier build stored to the millisecond: within a millisecond). An empty reading (a default record: the
// reading guard's answer for a suspect path gives one) is kept together with the path it was read at and is a hit only
// at that path, so the same file under another path is read again, as the guard means it to be.
//
// The file is a binary property list tagged with `engine`; one of another version, or one that doesn't decode
// whole, is ignored and replaced at the next save. It is loaded at the first lookup or keep after use(), and written
// whole, atomically, `saveDelay` after the last of a run of keeps, or at once by save().
//
// Threads: an actor. Every operation may be called from any thread whose coroutines run on an event loop; its
// state is touched only under one lock, on the thread pool, so file work never runs on the caller's thread. Writes
// run one at a time, in the order of their snapshots. The delayed save runs from the event loop of the application's
// thread. The cache must outlive the operations under way. Nothing is reported on failure: an unreadable file starts
// the cache empty, a failed write keeps the entries in memory for the next save.
class ContentCache : public QObject
{
    Q_OBJECT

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
    ~ContentCache() override;
    ContentCache(const ContentCache &) = delete;
    ContentCache &operator=(const ContentCache &) = delete;

    // The application's one cache, made on first use, its delayed saves on the application's thread.
    static ContentCache &shared();

    // Points the cache at its file (none: nothing is loaded or saved) and drops the entries; reads nothing yet.
    void use(const std::optional<FileUrl> &store);
    // The reading kept for the file when it is unchanged, else nothing.
    QCoro::Task<std::optional<FileContent>> content(FileUrl url);
    // Keeps the reading under the file's identity and schedules a save; nothing when the file has no identity.
    QCoro::Task<> keep(FileContent content, FileUrl url);
    // The entries in memory; doesn't load the file.
    qsizetype count() const;
    // Writes the file now, unless no file is set or it was never loaded since use() (the stored file then stays).
    QCoro::Task<> save();

    // The file's identity (symbolic links followed, so a reading of the target is checked against the target);
    // nothing when it can't be had. Blocking, on the caller's thread.
    static std::optional<FileIdentity> identity(const FileUrl &url);
    // The key its entry is kept under: "device:inode", in signed decimal.
    static QString key(const FileIdentity &identity);

signals:
    // After each write of the file that succeeded.
    void saved();

private:
    // On the thread pool: true when the reading was stored and a save is due.
    std::optional<FileContent> contentNow(const FileUrl &url);
    bool keepNow(const FileContent &content, const FileUrl &url);
    void loadIfNeeded();
    [[nodiscard]] std::optional<FileContent> lookUp(const FileUrl &url, const std::optional<FileIdentity> &identity);
    [[nodiscard]] bool store(const FileContent &content, const FileUrl &url,
                             const std::optional<FileIdentity> &identity);
    void prune();
    void scheduleSave();
    [[nodiscard]] bool write();

    const Tuning m_tuning;
    mutable std::mutex m_lock;      // guards every field below
    std::mutex m_writeLock;         // one write at a time; taken before m_lock
    std::optional<FileUrl> m_store; // the cache file
    QHash<QString, Entry> m_entries;
    bool m_loaded = false;
    QTimer m_saving; // the pending delayed save; touched only on this object's thread
};

} // namespace pellam
