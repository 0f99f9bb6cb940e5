#include "Insights/Cleanup.h"

#include "Files/FileInspector.h"
#include "Files/FileSafety.h"
#include "Platform/FileTime.h"
#include "Records/ContentType.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Cleanup {

namespace {

// Walks one folder at `depth` (0 for a watched folder), appending to `list` until it holds mostFiles.
void walk(const QByteArray &folder, int depth, QList<FileUrl> &list)
{
    if (list.size() >= mostFiles)
        return;
    DIR *directory = opendir(folder.constData());
    if (directory == nullptr)
        return;
    QList<QByteArray> subfolders;
    while (list.size() < mostFiles) {
        const dirent *entry = readdir(directory);
        if (entry == nullptr)
            break;
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.'))
            continue;
        const QByteArray path = folder + '/' + raw;
        struct stat status
        {
        };
        if (lstat(path.constData(), &status) != 0)
            continue;
        const FileUrl url = FileUrl::fromNativePath(path);
        if (!S_ISDIR(status.st_mode)) {
            list.append(url);
            continue;
        }
        const QString name = QString::fromUtf8(raw);
        if (ContentType::bundleExtensions().contains(FileSafety::lowercasedExtension(name)))
            list.append(url);
        else if (depth < 2 && name != QLatin1StringView(folderName) && !FileSafety::isCode(url))
            subfolders.append(path);
    }
    // Closed before going down, so a deep tree holds one folder open at a time.
    closedir(directory);
    for (const QByteArray &subfolder : subfolders)
        walk(subfolder, depth + 1, list);
}

// Whole days from `from` to `to` by the local calendar: a day counts once it is complete.
qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    qint64 days = from.daysTo(to);
    if (days > 0 && from.addDays(days) > to)
        --days;
    return days;
}

// The latest of the file's change, access and arrival times; invalid when none is known.
QDateTime latestUse(const FileUrl &file, const struct statx &status)
{
    QDateTime latest;
    const auto consider = [&latest](const QDateTime &moment) {
        if (moment.isValid() && (!latest.isValid() || moment > latest))
            latest = moment;
    };
    if (status.stx_mask & STATX_MTIME)
        consider(toDateTime(toFileTime(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec)));
    if (status.stx_mask & STATX_ATIME)
        consider(toDateTime(toFileTime(status.stx_atime.tv_sec, status.stx_atime.tv_nsec)));
    if (const std::optional<QDateTime> added = FileInspector::dateAdded(file))
        consider(*added);
    return latest;
}

// The file's suggestion, if it has one.
std::optional<CleanupItem> suggestion(const FileUrl &file, const QHash<QString, QString> &apps, const QDateTime &now)
{
    struct statx status
    {
    };
    if (statx(AT_FDCWD, file.nativePath().constData(), AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_ATIME, &status) != 0)
        return std::nullopt;
    // A package folder reports no size of its own.
    const bool isFolder = (status.stx_mask & STATX_TYPE) && S_ISDIR(status.stx_mode);
    const qint64 size = (status.stx_mask & STATX_SIZE) && !isFolder ? qint64(status.stx_size) : 0;
    if (isInstaller(file)) {
        if (const std::optional<QString> app = installedApp(file, apps))
            return CleanupItem{file, {CleanupReason::Installed{*app}}, size};
    }
    if (size >= largeBytes && !FileSafety::isPlaceholder(file))
        return CleanupItem{file, {CleanupReason::Large{}}, size};
    const QDateTime latest = latestUse(file, status);
    if (!latest.isValid())
        return std::nullopt;
    const qint64 days = wholeDays(latest, now);
    if (days < untouchedDays)
        return std::nullopt;
    return CleanupItem{file, {CleanupReason::Untouched{int(std::min<qint64>(days, INT_MAX))}}, size};
}

// The entry's keys (squeezed name and squeezed id) and shown name, when it describes an application.
void readDesktopEntry(const QString &path, const QString &id, QHash<QString, QString> &apps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    bool inEntry = false;
    QString type;
    QString name;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == "[Desktop Entry]"_L1;
            continue;
        }
        if (!inEntry)
            continue;
        if (line.startsWith("Type="_L1))
            type = line.mid(5).trimmed();
        else if (line.startsWith("Name="_L1))
            name = line.mid(5).trimmed();
    }
    if (type != "Application"_L1 || name.isEmpty())
        return;
    for (const QString &key : {squeezed(name), squeezed(id.section(u'.', -1))})
        if (!key.isEmpty())
            apps.insert(key, name);
}

} // namespace

QList<FileUrl> defaultApplicationFolders()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = u"/usr/local/share:/usr/share"_s;
    QList<FileUrl> folders;
    const QStringList shared = dataDirs.split(u':', Qt::SkipEmptyParts);
    for (auto it = shared.crbegin(); it != shared.crend(); ++it)
        if (QDir::isAbsolutePath(*it))
            folders.append(FileUrl::fromPath(*it).appending(u"applications"_s));
    const QString own = QDir::isAbsolutePath(home) ? home : QDir::homePath() + u"/.local/share"_s;
    folders.append(FileUrl::fromPath(own).appending(u"applications"_s));
    return folders;
}

QList<FileUrl> files(const QList<FileUrl> &folders)
{
    QList<FileUrl> list;
    for (const FileUrl &folder : folders)
        if (!FileSafety::isProject(folder))
            walk(folder.nativePath(), 0, list);
    return list;
}

QList<CleanupItem> suggestions(const QList<FileUrl> &folders, const QList<FileUrl> &applications, const QDateTime &now)
{
    const QHash<QString, QString> apps = installedApps(applications);
    QSet<FileUrl> seen;
    QList<CleanupItem> found;
    for (const FileUrl &file : files(folders)) {
        if (seen.contains(file))
            continue;
        seen.insert(file);
        if (std::optional<CleanupItem> item = suggestion(file, apps, now))
            found.append(std::move(*item));
    }
    std::stable_sort(found.begin(), found.end(), [](const CleanupItem &a, const CleanupItem &b) {
        const int rankA = a.reason.rank();
        const int rankB = b.reason.rank();
        return rankA != rankB ? rankA < rankB : a.size > b.size;
    });
    return found;
}

QHash<QString, QString> installedApps(const QList<FileUrl> &folders)
{
    QHash<QString, QString> apps;
    for (const FileUrl &folder : folders) {
        const QDir directory(folder.path());
        const QStringList entries = directory.entryList({u"*.desktop"_s}, QDir::Files, QDir::Name);
        for (const QString &entry : entries)
            readDesktopEntry(directory.filePath(entry), entry.chopped(int(qstrlen(".desktop"))), apps);
    }
    return apps;
}

std::optional<QString> installedApp(const FileUrl &installer, const QHash<QString, QString> &apps)
{
    static const QSet<QString> dropped{u"macos"_s,    u"mac"_s,     u"osx"_s,       u"universal"_s, u"arm"_s,
                                       u"intel"_s,    u"setup"_s,   u"installer"_s, u"latest"_s,    u"linux"_s,
                                       u"amd"_s,      u"aarch"_s,   u"x"_s,         u"deb"_s,       u"rpm"_s,
                                       u"appimage"_s, u"flatpak"_s, u"snap"_s};
    QStringList words;
    QString word;
    const auto finish = [&] {
        if (!word.isEmpty() && !dropped.contains(word))
            words.append(word);
        word.clear();
    };
    for (const QChar character : installer.baseName().toLower()) {
        if (character.isLetter())
            word.append(character);
        else
            finish();
    }
    finish();
    for (qsizetype count = words.size(); count > 0; --count) {
        const QString joined = words.first(count).join(QString());
        if (joined.size() > 2 && apps.contains(joined))
            return apps.value(joined);
    }
    return std::nullopt;
}

bool isInstaller(const FileUrl &file)
{
    static const QSet<QString> extensions{u"dmg"_s, u"pkg"_s,      u"mpkg"_s,       u"deb"_s,
                                          u"rpm"_s, u"appimage"_s, u"flatpakref"_s, u"snap"_s};
    return extensions.contains(file.pathExtension().toLower());
}

QString squeezed(const QString &text)
{
    QString letters;
    for (const QChar character : text.toLower())
        if (character.isLetter())
            letters.append(character);
    return letters;
}

} // namespace pellam::Cleanup
