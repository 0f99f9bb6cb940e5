// What was measured of each photo (its feature print and aesthetics), kept across runs in "photo-looks.plist" so
// that an unchanged photo is measured once.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FeaturePrint.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileTime.h"
#include "Platform/StoredCache.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>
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
// another version, or one that doesn't decode whole, gives an empty cache and is replaced at the next save. When it
// is read and written: StoredCache.
//
// Threads: an actor (StoredCache). Every operation may be called from any thread whose coroutines run on an event
// loop; lookups and keeps run on the thread pool.
class PhotoLooks : public StoredCache
{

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

    // The application's one cache, made on first use, its delayed saves on the application's thread.
    static PhotoLooks &shared();

    // The look kept for the file while it is unchanged, with `url` as its URL; else nothing.
    QCoro::Task<std::optional<PhotoLook>> look(FileUrl url);
    // Keeps the look under its file's identity and schedules a save; nothing is kept without a print or an identity.
    QCoro::Task<> keep(PhotoLook look);
    // The entries in memory; doesn't read the file.
    qsizetype count() const;
    // Looks handed to keep() and looks served by look() since use() (which zeroes them).
    int made() const;
    int reused() const;

private:
    void clear() override;
    void load(const QVariant &tree, const FileUrl &file) override;
    std::function<QVariant()> snapshot() const override;

    // With the lock held.
    std::optional<PhotoLook> lookUp(const FileUrl &url, const std::optional<FileIdentity> &identity);
    // With the lock held; true when the look was stored and a save is due.
    bool store(const PhotoLook &look, const std::optional<FileIdentity> &identity);

    const Tuning m_tuning;
    // Under the cache's lock.
    QHash<QString, Entry> m_entries;
    int m_made = 0;
    int m_reused = 0;
};

} // namespace pellam
