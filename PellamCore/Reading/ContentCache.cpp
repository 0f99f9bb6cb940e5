// The content cache: file identities, lookups and keeps under one lock, and the stored property list.
#include "Reading/ContentCache.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Platform/PropertyList.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using Entries = QHash<QString, ContentCache::Entry>;

// Foundation's distant past (0001-01-01), as the stored form of a time the file system didn't give.
constexpr double distantPastSeconds = -63'114'076'800.0;
constexpr std::chrono::milliseconds sameTimeWithin{1};

// A time an earlier build rounded to the millisecond counts within one; the unsigned distance keeps the distant past
// and any other time from overflowing.
bool unchanged(const ContentCache::Entry &entry, FileTime modified)
{
    if (!entry.millisecondsOnly)
        return entry.modified == modified;
    const qint64 first = entry.modified.time_since_epoch().count();
    const qint64 second = modified.time_since_epoch().count();
    const quint64 distance = first < second ? quint64(second) - quint64(first) : quint64(first) - quint64(second);
    return distance < quint64(std::chrono::nanoseconds(sameTimeWithin).count());
}

QDateTime storedDate(FileTime time)
{
    if (time == unknownFileTime)
        return json::dateFromReference(distantPastSeconds);
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::round<std::chrono::milliseconds>(time.time_since_epoch()).count(), Qt::UTC);
}

const QSet<QString> &contentDateKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> set;
        for (const char *key : FileContent::dateKeys)
            set.insert(QString::fromLatin1(key));
        return set;
    }();
    return keys;
}

// A default record: nothing at all was read (the reading guard's answer for a suspect gives one).
bool isBlank(const FileContent &content)
{
    static const QJsonValue blank = json::Coder<FileContent>::encode(FileContent{});
    return json::Coder<FileContent>::encode(content) == blank;
}

// The property-list layer can't write U+0000, and one such character would keep the whole file from being written.
QVariant withoutNul(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &item : map)
            item = withoutNul(item);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = withoutNul(item);
        return list;
    }
    case QMetaType::QString:
        return value.toString().remove(QChar(0));
    default:
        return value;
    }
}

QVariantMap entryTree(const ContentCache::Entry &entry)
{
    const QJsonObject content = json::Coder<FileContent>::encode(entry.content).toObject();
    QVariantMap tree{{u"size"_s, entry.size},
                     {u"modified"_s, storedDate(entry.modified)},
                     {u"content"_s, withoutNul(plist::fromJsonRecord(content, contentDateKeys()))}};
    // A date keeps milliseconds only; "modified" stays for the builds that read nothing else.
    if (!entry.millisecondsOnly)
        tree.insert(u"modifiedNanoseconds"_s, qint64(entry.modified.time_since_epoch().count()));
    if (entry.path)
        tree.insert(u"path"_s, *entry.path);
    return tree;
}

QVariantMap savedTree(const Entries &entries)
{
    QVariantMap trees;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        trees.insert(entry.key(), entryTree(entry.value()));
    return {{u"engine"_s, qint64(ContentCache::engine)}, {u"entries"_s, trees}};
}

std::optional<ContentCache::Entry> decodeEntry(const QVariant &tree)
{
    if (tree.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = tree.toMap();
    const auto size = plist::typed(map, u"size"_s, QMetaType::LongLong);
    const auto modified = plist::typed(map, u"modified"_s, QMetaType::QDateTime);
    const auto content = plist::typed(map, u"content"_s, QMetaType::QVariantMap);
    if (!size || !modified || !content)
        return std::nullopt;
    ContentCache::Entry entry{size->toLongLong(), toFileTime(modified->toDateTime()), {}, std::nullopt, true};
    if (map.contains(u"modifiedNanoseconds"_s)) {
        const auto nanoseconds = plist::typed(map, u"modifiedNanoseconds"_s, QMetaType::LongLong);
        if (!nanoseconds)
            return std::nullopt;
        entry.modified = FileTime(std::chrono::nanoseconds(nanoseconds->toLongLong()));
        entry.millisecondsOnly = false;
    }
    if (map.contains(u"path"_s)) {
        const auto path = plist::typed(map, u"path"_s, QMetaType::QString);
        if (!path)
            return std::nullopt;
        entry.path = path->toString();
    }
    try {
        entry.content = json::Coder<FileContent>::decode(plist::toJsonRecord(content->toMap()));
    } catch (const DecodingError &) {
        return std::nullopt;
    }
    return entry;
}

// The entries of a stored cache of this engine version; nothing when the version differs (the cache of another
// build, replaced at the next save) or anything fails to decode (logged: the cache then starts empty).
std::optional<Entries> decodeSaved(const QVariant &tree, const FileUrl &file)
{
    const QVariantMap map = tree.toMap();
    const auto engine = plist::typed(map, u"engine"_s, QMetaType::LongLong);
    if (engine && engine->toLongLong() != ContentCache::engine)
        return std::nullopt;
    const auto trees = plist::typed(map, u"entries"_s, QMetaType::QVariantMap);
    if (!engine || !trees) {
        qCWarning(logReading) << "Content cache" << file.path() << "ignored: not a cache's dictionary";
        return std::nullopt;
    }
    Entries entries;
    const QVariantMap entryTrees = trees->toMap();
    for (auto item = entryTrees.cbegin(); item != entryTrees.cend(); ++item) {
        auto entry = decodeEntry(item.value());
        if (!entry) {
            qCWarning(logReading) << "Content cache" << file.path() << "ignored: entry" << item.key() << "damaged";
            return std::nullopt;
        }
        entries.insert(item.key(), std::move(*entry));
    }
    return entries;
}

} // namespace

ContentCache::ContentCache() : ContentCache(Tuning{}) {}

ContentCache::ContentCache(Tuning tuning) : StoredCache(tuning.saveDelay, u"Content cache"_s), m_tuning(tuning) {}

ContentCache &ContentCache::shared()
{
    static ContentCache cache;
    return cache;
}

QCoro::Task<std::optional<FileContent>> ContentCache::content(FileUrl url)
{
    co_return co_await onPool([this, url] {
        const auto fileIdentity = identity(url);
        return locked([&] { return lookUp(url, fileIdentity); });
    });
}

QCoro::Task<> ContentCache::keep(FileContent content, FileUrl url)
{
    const bool due = co_await onPool([this, content, url] {
        const auto fileIdentity = identity(url);
        return locked([&] { return store(content, url, fileIdentity); });
    });
    if (due)
        scheduleSave();
}

qsizetype ContentCache::count() const
{
    return lockedAsIs([this] { return m_entries.size(); });
}

std::optional<FileIdentity> ContentCache::identity(const FileUrl &url)
{
    return FileIdentity::of(url, Links::follow);
}

void ContentCache::clear()
{
    m_entries.clear();
    m_ages.clear();
}

// A stored cache may hold more than the capacity (one of a build with a larger one): the next keep trims it.
void ContentCache::load(const QVariant &tree, const FileUrl &file)
{
    auto entries = decodeSaved(tree, file);
    if (!entries)
        return;
    m_entries = std::move(*entries);
    m_ages.clear();
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        m_ages.emplace(entry->modified, entry.key());
}

std::function<QVariant()> ContentCache::snapshot() const
{
    return [entries = m_entries] { return QVariant(savedTree(entries)); };
}

// A stale entry stays until it is replaced or pruned.
std::optional<FileContent> ContentCache::lookUp(const FileUrl &url, const std::optional<FileIdentity> &fileIdentity)
{
    if (!fileIdentity)
        return std::nullopt;
    const auto found = m_entries.constFind(fileIdentity->key());
    if (found == m_entries.cend() || found->size != fileIdentity->size || !unchanged(*found, fileIdentity->modified))
        return std::nullopt;
    if (found->path && *found->path != url.path())
        return std::nullopt;
    return found->content;
}

// Past the capacity, the entries of the files with the newest modification times stay; the one just stored may go
// too.
bool ContentCache::store(const FileContent &content, const FileUrl &url,
                         const std::optional<FileIdentity> &fileIdentity)
{
    if (!fileIdentity)
        return false;
    std::optional<QString> path;
    if (isBlank(content))
        path = url.path();
    const QString key = fileIdentity->key();
    if (const auto kept = m_entries.constFind(key); kept != m_entries.cend())
        m_ages.erase({kept->modified, key});
    m_entries.insert(key, Entry{fileIdentity->size, fileIdentity->modified, content, std::move(path)});
    m_ages.emplace(fileIdentity->modified, key);
    dropOldest();
    return stored();
}

void ContentCache::dropOldest()
{
    while (m_entries.size() > m_tuning.capacity) {
        const auto oldest = m_ages.begin();
        m_entries.remove(oldest->second);
        m_ages.erase(oldest);
    }
}

} // namespace pellam
