// The photo-looks cache: file identities, lookups and keeps under one lock, and the stored property list.
#include "Reading/Pictures/PhotoLooks.h"

#include "Async/Async.h"
#include "Foundation/JsonCoding.h"
#include "Foundation/Logging.h"
#include "Platform/NewestEntries.h"
#include "Platform/PropertyList.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using Entries = QHash<QString, PhotoLooks::Entry>;

// Foundation's distant past (0001-01-01), as the stored form of a time the file system didn't give.
constexpr double distantPastSeconds = -63'114'076'800.0;
// Stored dates keep milliseconds only: a time within one of the kept time is the same time.
constexpr std::chrono::nanoseconds sameTimeWithin = std::chrono::milliseconds(1);

// A file's identity, links followed: a look of the target is checked against the target.
std::optional<FileIdentity> identityOf(const FileUrl &url)
{
    return FileIdentity::of(url, Links::follow);
}

// An unknown time is a marker and not a moment, so it equals only another unknown time and never
// enters the subtraction.
bool sameTime(FileTime kept, FileTime now)
{
    if (kept == unknownFileTime || now == unknownFileTime)
        return kept == now;
    // The smaller time is taken from the larger, so the difference is never negative. A time of
    // 12.3456789 s stored as 12.345 s differs by 0.6789 ms and counts as the same; a difference of
    // exactly 1 ms does not.
    const auto difference = kept > now ? kept - now : now - kept;
    return difference < sameTimeWithin;
}

// A time that is unknown or gives no valid date still yields a date, because decodeEntry() refuses
// an entry without "modified".
QDateTime storedDate(FileTime time)
{
    const QDateTime date = toDateTime(time);
    return time == unknownFileTime || !date.isValid() ? json::dateFromReference(distantPastSeconds) : date;
}

// The keys must stay the ones decodeEntry() asks for. A missing `taken` is left out altogether,
// since decodeEntry() takes a missing key as no date but a value of another type as damage.
QVariantMap entryTree(const PhotoLooks::Entry &entry)
{
    QVariantMap tree{{u"size"_s, entry.size},          {u"modified"_s, storedDate(entry.modified)},
                     {u"print"_s, entry.print.data()}, {u"score"_s, entry.score},
                     {u"utility"_s, entry.utility},    {u"bytes"_s, entry.bytes}};
    if (entry.taken)
        tree.insert(u"taken"_s, *entry.taken);
    return tree;
}

// Strict on purpose of the caller: one missing or wrongly typed field gives nothing, and
// decodeSaved() then drops the whole cache. A new required field therefore makes older entries
// undecodable.
std::optional<PhotoLooks::Entry> decodeEntry(const QVariant &tree)
{
    if (tree.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = tree.toMap();
    const auto size = plist::typed(map, u"size"_s, QMetaType::LongLong);
    const auto modified = plist::typed(map, u"modified"_s, QMetaType::QDateTime);
    const auto print = plist::typed(map, u"print"_s, QMetaType::QByteArray);
    const auto score = plist::typed(map, u"score"_s, QMetaType::Double);
    const auto utility = plist::typed(map, u"utility"_s, QMetaType::Bool);
    const auto bytes = plist::typed(map, u"bytes"_s, QMetaType::LongLong);
    if (!size || !modified || !print || !score || !utility || !bytes)
        return std::nullopt;
    auto feature = FeaturePrint::fromData(print->toByteArray());
    if (!feature)
        return std::nullopt;
    // The values are given by position and must follow the order of the fields of Entry. `taken`
    // starts out absent and is filled in below when it was stored.
    PhotoLooks::Entry entry{size->toLongLong(),  toFileTime(modified->toDateTime()), std::nullopt,
                            std::move(*feature), float(score->toDouble()),           utility->toBool(),
                            bytes->toLongLong()};
    if (map.contains(u"taken"_s)) {
        const auto taken = plist::typed(map, u"taken"_s, QMetaType::QDateTime);
        if (!taken)
            return std::nullopt;
        entry.taken = taken->toDateTime();
    }
    return entry;
}

// The entries of a stored cache of this version measured under `system`; nothing when either differs (replaced at
// the next save) or anything fails to decode (logged: the cache then starts empty).
std::optional<Entries> decodeSaved(const QVariant &tree, const QString &system, const FileUrl &file)
{
    // A tree that is no dictionary turns into an empty map here, and so ends in the warning below.
    const QVariantMap map = tree.toMap();
    const auto version = plist::typed(map, u"version"_s, QMetaType::LongLong);
    const auto savedSystem = plist::typed(map, u"system"_s, QMetaType::QString);
    const auto trees = plist::typed(map, u"entries"_s, QMetaType::QVariantMap);
    if (!version || !savedSystem || !trees) {
        qCWarning(logReading) << "Photo looks" << file.path() << "ignored: not a cache's dictionary";
        return std::nullopt;
    }
    Entries entries;
    const QVariantMap entryTrees = trees->toMap();
    // One damaged entry discards the entries decoded so far as well; a cache is taken whole or not
    // at all.
    for (auto item = entryTrees.cbegin(); item != entryTrees.cend(); ++item) {
        auto entry = decodeEntry(item.value());
        if (!entry) {
            qCWarning(logReading) << "Photo looks" << file.path() << "ignored: entry" << item.key() << "damaged";
            return std::nullopt;
        }
        entries.insert(item.key(), std::move(*entry));
    }
    // Another version or system is an expected change, so it is dropped without a warning, unlike
    // the damage above.
    if (version->toLongLong() != PhotoLooks::version || savedSystem->toString() != system)
        return std::nullopt;
    return entries;
}

} // namespace

PhotoLooks::PhotoLooks() : PhotoLooks(Tuning{}) {}

// The base is initialised before the members, so saveDelay is read before `tuning` is moved into
// m_tuning.
PhotoLooks::PhotoLooks(Tuning tuning) : StoredCache(tuning.saveDelay, u"Photo looks"_s), m_tuning(std::move(tuning)) {}

PhotoLooks &PhotoLooks::shared()
{
    static PhotoLooks looks;
    return looks;
}

QCoro::Task<std::optional<PhotoLook>> PhotoLooks::look(FileUrl url)
{
    // The file system is asked on the pool and before the lock is taken, so a slow disk holds up
    // neither the caller's thread nor other users of the cache.
    co_return co_await onPool([this, url] {
        const auto identity = identityOf(url);
        return locked([&] { return lookUp(url, identity); });
    });
}

QCoro::Task<> PhotoLooks::keep(PhotoLook look)
{
    const bool due = co_await onPool([this, look] {
        // A look without a print can't be stored, so its file isn't asked for an identity; store()
        // still counts it.
        const auto identity = look.print ? identityOf(look.url) : std::nullopt;
        return locked([&] { return store(look, identity); });
    });
    // The save is scheduled after the lock has been released, and only when store() says that one
    // is due.
    if (due)
        scheduleSave();
}

qsizetype PhotoLooks::count() const
{
    return lockedAsIs([this] { return m_entries.size(); });
}

int PhotoLooks::made() const
{
    return lockedAsIs([this] { return m_made; });
}

int PhotoLooks::reused() const
{
    return lockedAsIs([this] { return m_reused; });
}

// The counters start again together with the entries, so that they speak of the same span.
void PhotoLooks::clear()
{
    m_entries.clear();
    m_made = 0;
    m_reused = 0;
}

void PhotoLooks::load(const QVariant &tree, const FileUrl &file)
{
    // A stored cache that gives nothing leaves the entries as they are; the counters are not
    // touched either way.
    if (auto entries = decodeSaved(tree, m_tuning.system, file))
        m_entries = std::move(*entries);
}

std::function<QVariant()> PhotoLooks::snapshot() const
{
    // Captures copies of the entries and the system, not `this`, so the function can run later
    // without the lock and still describes the moment of the snapshot. The tree itself is built
    // only when it is called. Copying the hash is cheap, since Qt shares its data until one side
    // changes.
    return [entries = m_entries, system = m_tuning.system] {
        QVariantMap trees;
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
            trees.insert(entry.key(), entryTree(entry.value()));
        return QVariant(QVariantMap{{u"version"_s, qint64(version)}, {u"system"_s, system}, {u"entries"_s, trees}});
    };
}

// An entry counts only while size and modification time still match; a changed file is a miss, and
// its old entry stays until store() replaces it or trims it away. The look carries the address
// that was asked for, so a link gets its target's look under its own address.
std::optional<PhotoLook> PhotoLooks::lookUp(const FileUrl &url, const std::optional<FileIdentity> &identity)
{
    if (!identity)
        return std::nullopt;
    const auto found = m_entries.constFind(identity->key());
    if (found == m_entries.cend() || found->size != identity->size || !sameTime(found->modified, identity->modified))
        return std::nullopt;
    ++m_reused;
    return PhotoLook{url, found->taken, found->print, found->score, found->utility, found->bytes};
}

// Past the capacity, the entries of the files with the newest modification times stay; the one just stored may go
// too.
bool PhotoLooks::store(const PhotoLook &look, const std::optional<FileIdentity> &identity)
{
    // Counted before the checks, so made() includes looks that could not be stored.
    ++m_made;
    if (!look.print || !identity)
        return false;
    // Inserting under an existing key replaces the old entry, so a file measured again doesn't
    // take up a second place.
    m_entries.insert(identity->key(), Entry{identity->size, identity->modified, look.taken, *look.print, look.score,
                                            look.utility, look.bytes});
    // Trimmed after the insert, so the new entry competes with the others and the capacity holds
    // when the lock is released.
    keepNewest(m_entries, m_tuning.capacity);
    // The result reaches keep() as its sign to schedule a save.
    return stored();
}

} // namespace pellam
