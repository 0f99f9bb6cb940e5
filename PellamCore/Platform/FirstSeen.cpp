// The registry of first sightings, behind one lock, and its store in the support folder.
#include "Platform/FirstSeen.h"

#include "Foundation/JsonCoding.h"
#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QJsonArray>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using Sightings = QHash<FileUrl, FirstSeen::Sighting>;

// The store: {"version": 1, "sightings": [{"file", "device", "inode", "seenNanoseconds"}, …]}. The time counts
// nanoseconds since 1970, so that it compares exactly with a birth time.
constexpr qint64 storeVersion = 1;

// Holds one sighting per path in memory and mirrors the whole set to a JSON store. use() loads the
// set, and note(), forget() and keepOnly() alter it under m_mutex, raising m_changed when
// something really changed. save() writes only when that flag is up. firstSeen() answers only if
// isOf() finds that the sighting belongs to the file now at the path.
QByteArray storeText(const Sightings &sightings)
{
    QJsonArray list;
    for (auto sighting = sightings.cbegin(); sighting != sightings.cend(); ++sighting) {
        QJsonObject object;
        json::put(object, "file"_L1, sighting.key());
        json::put(object, "device"_L1, sighting->device);
        json::put(object, "inode"_L1, sighting->inode);
        json::put(object, "seenNanoseconds"_L1, qint64(sighting->when.time_since_epoch().count()));
        list.append(object);
    }
    QJsonObject top;
    json::put(top, "version"_L1, storeVersion);
    top.insert("sightings"_L1, list);
    return json::compactText(top);
}

// The sightings that decode; what keeps the others out is logged.
Sightings readStore(const FileUrl &store)
{
    QFile file(store.path());
    // A store that doesn't exist yet is no failure, so nothing is logged.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logPlatform) << "First sightings" << store.path() << "not read:" << file.errorString();
        return {};
    }
    QJsonParseError error;
    const QJsonObject top = json::parse(file.readAll(), &error).object();
    const QJsonValue list = top.value("sightings"_L1);
    if (error.error != QJsonParseError::NoError || top.value("version"_L1) != QJsonValue(storeVersion) ||
        !list.isArray()) {
        qCWarning(logPlatform) << "First sightings" << store.path() << "not read:"
                               << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                           : u"not a store of version 1"_s);
        return {};
    }
    Sightings sightings;
    qsizetype skipped = 0;
    QString firstReason;
    for (const QJsonValue &element : list.toArray()) {
        // Caught per element, so one bad sighting costs only itself and the rest still load.
        try {
            const QJsonObject object = json::Coder<QJsonObject>::decode(element);
            const auto seen = std::chrono::nanoseconds(json::require<qint64>(object, "seenNanoseconds"_L1));
            // Every field is decoded before insert() runs, so a half-read sighting never gets in.
            // If a path occurs twice, the later element wins.
            sightings.insert(json::require<FileUrl>(object, "file"_L1),
                             {.device = json::require<quint64>(object, "device"_L1),
                              .inode = json::require<quint64>(object, "inode"_L1),
                              .when = FileTime(seen)});
        } catch (const DecodingError &failure) {
            // Only the first reason is kept: three bad elements give one log line with the count
            // 3.
            if (skipped++ == 0)
                firstReason = QString::fromUtf8(failure.what());
        }
    }
    if (skipped > 0)
        qCWarning(logPlatform) << "First sightings" << store.path() << skipped
                               << "sightings skipped, the first:" << firstReason;
    return sightings;
}

} // namespace

FirstSeen &FirstSeen::shared()
{
    static FirstSeen registry;
    return registry;
}

// A file is never born after it was seen: one that was took the number of a file that went.
bool FirstSeen::isOf(const Sighting &sighting, const FileStatus &status)
{
    // With the same device and inode, a sighting at 100 and a birth at 200 mean another file; a
    // birth at exactly 100 still matches. Without a birth time the two numbers decide alone.
    return sighting.device == status.device && sighting.inode == status.inode &&
           !(status.born && *status.born > sighting.when);
}

void FirstSeen::use(const std::optional<FileUrl> &store)
{
    // Read before taking the lock, so other threads don't wait on the disk.
    Sightings stored = store ? readStore(*store) : Sightings();
    const std::lock_guard lock(m_mutex);
    m_store = store;
    m_sightings = std::move(stored);
    // The set now equals what was read, so there is nothing to save; unsaved changes from before
    // are dropped with the old set.
    m_changed = false;
}

void FirstSeen::note(const FileUrl &file, const FileStatus &status)
{
    const std::lock_guard lock(m_mutex);
    const auto known = m_sightings.constFind(file);
    // For the same file the earliest time stays: known at 100, a status change at 150 keeps 100,
    // while one at 80 replaces it. A different file at the path replaces the sighting even with a
    // later time.
    if (known != m_sightings.cend() && isOf(*known, status) && known->when <= status.statusChanged)
        return;
    m_sightings.insert(file, {.device = status.device, .inode = status.inode, .when = status.statusChanged});
    m_changed = true;
}

void FirstSeen::forget(const FileUrl &file)
{
    const std::lock_guard lock(m_mutex);
    if (m_sightings.remove(file))
        m_changed = true;
}

void FirstSeen::keepOnly(const FileUrl &folder, const QSet<FileUrl> &present)
{
    const std::lock_guard lock(m_mutex);
    // Only direct children are considered: for /a, a sighting of /a/b/c stays. `present` must hold
    // full file URLs, not bare names.
    const qsizetype dropped = m_sightings.removeIf([&](const Sightings::iterator &sighting) {
        return sighting.key().parent() == folder && !present.contains(sighting.key());
    });
    if (dropped > 0)
        m_changed = true;
}

std::optional<FileTime> FirstSeen::firstSeen(const FileUrl &file, const FileStatus &status) const
{
    const std::lock_guard lock(m_mutex);
    const auto known = m_sightings.constFind(file);
    if (known == m_sightings.cend() || !isOf(*known, status))
        return std::nullopt;
    return known->when;
}

// The text is made under the lock and written outside it, so look-ups never wait on the disk.
void FirstSeen::save()
{
    // Held through the disk write, so two saves can't finish out of order and leave older text
    // over newer.
    const std::lock_guard writing(m_writing);
    FileUrl store;
    QByteArray text;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_store || !m_changed)
            return;
        store = *m_store;
        text = storeText(m_sightings);
        // Cleared in the same locked step that makes the text, so a change arriving during the
        // write raises the flag again for the next save.
        m_changed = false;
    }
    try {
        FileWriting::makeFolder(store.parent());
        FileWriting::writeAtomically(store, text);
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "First sightings" << store.path() << "not saved:" << error.what();
        // The block above has released m_mutex, which can't be locked twice by one thread. Raising
        // the flag makes the next save try again.
        const std::lock_guard lock(m_mutex);
        m_changed = true;
    }
}

} // namespace pellam
