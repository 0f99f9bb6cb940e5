/*
 * Answers for standard folders, display names and free space, from memory where it can. The
 * folders go through `kept`, which holds one static URL per location. Names and free space live in
 * two hash tables keyed by the URL's fully encoded text, and the free-space figures are aged by a
 * clock that setClock() can replace. Function-local statics hold all this state, so it is made on
 * first use.
 */
#include "Model/DiskFacts.h"

#include "Model/BrowserItem.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include <sys/statvfs.h>

namespace pellam::DiskFacts {
namespace {

QUrl standardFolder(QStandardPaths::StandardLocation location)
{
    const QStringList found = QStandardPaths::standardLocations(location);
    return FolderUrls::standardized(FolderUrls::fromPath(found.isEmpty() ? QDir::homePath() : found.first(), true));
}

struct Free
{
    std::optional<qint64> bytes;
    Clock::time_point read;
};

QHash<QString, QString> &names()
{
    static QHash<QString, QString> cache;
    return cache;
}

QHash<QString, Free> &free()
{
    static QHash<QString, Free> cache;
    return cache;
}

std::function<Clock::time_point()> &clock()
{
    static std::function<Clock::time_point()> now = [] { return Clock::now(); };
    return now;
}

std::optional<qint64> readFreeSpace(const QUrl &url)
{
    struct statvfs volume;
    if (statvfs(FolderUrls::nativePath(url).constData(), &volume) != 0)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for privileged users and is counted in units of
    // f_frsize: 1000 blocks of 4096 bytes are 4,096,000 bytes. Both are widened first so that the
    // product is worked out in 64 bits.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

} // namespace

namespace {

// Read once, on first use; the first read is thread-safe.
template <QStandardPaths::StandardLocation location> QUrl kept()
{
    static const QUrl url = standardFolder(location);
    return url;
}

} // namespace

QUrl home()
{
    return kept<QStandardPaths::HomeLocation>();
}

QUrl desktop()
{
    return kept<QStandardPaths::DesktopLocation>();
}

QUrl documents()
{
    return kept<QStandardPaths::DocumentsLocation>();
}

QUrl downloads()
{
    return kept<QStandardPaths::DownloadLocation>();
}

QUrl pictures()
{
    return kept<QStandardPaths::PicturesLocation>();
}

QString displayName(const QUrl &url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    auto found = names().constFind(key);
    if (found == names().constEnd())
        found = names().insert(key, FolderUrls::lastComponent(url));
    return *found;
}

std::optional<qint64> freeSpace(const QUrl &url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    // Taken before the disk is read, so the time the reading takes counts towards the figure's
    // age.
    const Clock::time_point now = clock()();
    const auto found = free().constFind(key);
    // The limit is exclusive: a figure read at second 0 still serves at 29.9 and is read again at
    // 30.
    if (found != free().constEnd() && now - found->read < freeSpaceTrusted)
        return found->bytes;
    const Free fresh{readFreeSpace(url), now};
    free().insert(key, fresh);
    return fresh.bytes;
}

void setClock(std::function<Clock::time_point()> now)
{
    // An empty function can't be stored as it is, because freeSpace() calls the clock
    // unconditionally and an empty std::function throws.
    clock() = now ? std::move(now) : [] { return Clock::now(); };
}

// The standard folders and the clock stay as they are; only the two tables are emptied.
void forget()
{
    names().clear();
    free().clear();
}

} // namespace pellam::DiskFacts
