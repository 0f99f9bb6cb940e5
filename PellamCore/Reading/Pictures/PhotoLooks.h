// What was measured of each photo (its feature print and aesthetics), kept across runs in "photo-looks.plist" so
// that an unchanged photo is measured once.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FeaturePrint.h"
#include "Platform/FileTime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <optional>

namespace pellam {

// What was measured of one photo. A plain value.
struct PhotoLook
{
    FileUrl url;
    std::optional<QDateTime> taken;
    std::optional<FeaturePrint> print; // absent when making it failed
    float score = 0;                   // aesthetics, -1 to 1; 0 when measuring failed
    bool utility = false;              // a picture of a screen or a paper rather than a photo; false when it failed
    qint64 bytes = 0;                  // the file's size; 0 when it can't be read

    friend bool operator==(const PhotoLook &, const PhotoLook &) = default;
};

// The looks of photos, keyed by file identity ("device:inode"), so that a photo renamed or moved within its file
// system keeps its look. A lookup is a hit only while the file's size is the one kept and its modification time lies
// within a millisecond of it. Looks without a feature print are never kept.
//
// The file is a binary property list of format version 1 tagged with the measure's version (`system`); a file of
// another version, or one that doesn't decode whole, gives an empty cache and is replaced at the next save. It is
// read at the first lookup or keep after use(), and written whole, atomically, `saveDelay` after the last of a run of
// keeps, or at once by save(); a cache that never read its file since use() never writes it.
//
// Threads: an actor. Every operation may be called from any thread whose coroutines run on an event loop; its state is
// touched only under one lock, on the thread pool. The delayed save runs from the event loop of the application's
// thread. The cache must outlive the operations under way. Nothing is reported on failure: an unreadable file starts
// the cache empty, a failed write keeps the entries in memory for the next save (one log line).
class PhotoLooks : public QObject
{
    Q_OBJECT

public:
    static constexpr int version = 1;
    static constexpr auto fileName = "photo-looks.plist";

    struct Tuning
    {
        std::chrono::milliseconds saveDelay{4000};
        qsizetype capacity = 30000;               // after a keep, only the entries of the newest files stay
        QString system = FeaturePrint::version(); // looks measured under another version are dropped on reading
    };

    struct Entry
    {
        qint64 size = 0;
        FileTime modified = unknownFileTime;
        std::optional<QDateTime> taken;
        FeaturePrint print;
        float score = 0;
        bool utility = false;
        qint64 bytes = 0;
    };

    PhotoLooks();
    explicit PhotoLooks(Tuning tuning);
    ~PhotoLooks() override;
    PhotoLooks(const PhotoLooks &) = delete;
    PhotoLooks &operator=(const PhotoLooks &) = delete;

    // The application's one cache, made on first use, its delayed saves on the application's thread.
    static PhotoLooks &shared();

    // Points the cache at its file (none: nothing is read or written), drops the entries and zeroes the counters;
    // reads nothing yet and leaves a pending save pending.
    void use(const std::optional<FileUrl> &store);
    // The look kept for the file while it is unchanged, with `url` as its URL; else nothing.
    QCoro::Task<std::optional<PhotoLook>> look(FileUrl url);
    // Keeps the look under its file's identity and schedules a save; nothing is kept without a print or an identity.
    QCoro::Task<> keep(PhotoLook look);
    // The entries in memory; doesn't read the file.
    qsizetype count() const;
    // Looks handed to keep() and looks served by look() since use().
    int made() const;
    int reused() const;
    // Writes the file now, unless no file is set or it was never read since use() (the stored file then stays).
    QCoro::Task<> save();

signals:
    // After each write of the file that succeeded.
    void saved();

private:
    std::optional<PhotoLook> lookNow(const FileUrl &url);
    bool keepNow(const PhotoLook &look);
    void loadIfNeeded();
    void prune();
    void scheduleSave();
    [[nodiscard]] bool write();

    const Tuning m_tuning;
    mutable std::mutex m_lock; // guards every field below
    std::mutex m_writeLock;    // one write at a time; taken before m_lock
    std::optional<FileUrl> m_store;
    QHash<QString, Entry> m_entries;
    bool m_loaded = false;
    int m_made = 0;
    int m_reused = 0;
    QTimer m_saving; // the pending delayed save; touched only on this object's thread
};

} // namespace pellam
