/*
 * Lists the files in the watched folders and suggests which could go: installers whose application
 * is installed, large files, and files long untouched. The suggestions start from a table of
 * installed applications read from desktop entries, then walk the folders and test each file in
 * that order, so it gets one reason at most. Names match in a reduced form, lowercase letters
 * alone, which the table's keys and the words of an installer's name must share. The code here
 * reads and reports; it deletes and moves nothing.
 */
#include "Insights/Cleanup.h"

#include "Files/FileSafety.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTime.h"
#include "Platform/FirstSeen.h"
#include "Records/ContentType.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <climits>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Cleanup {

namespace {

// Walks one folder at `depth` (0 for a watched folder), appending to `list` until it holds mostFiles.
void walk(const QByteArray &folder, int depth, QList<FileUrl> &list)
{
    // The list is shared by all watched folders, so the cap is on their total, and a full list
    // spares opening the rest.
    if (list.size() >= mostFiles)
        return;
    DIR *directory = opendir(folder.constData());
    // A folder that can't be opened is passed over and the walk goes on.
    if (directory == nullptr)
        return;
    QList<QByteArray> subfolders;
    while (list.size() < mostFiles) {
        const dirent *entry = readdir(directory);
        if (entry == nullptr)
            break;
        const QByteArray raw(entry->d_name);
        // Leaves out hidden files, and also "." and "..", which would send the walk round in
        // circles.
        if (raw.startsWith('.'))
            continue;
        const QByteArray path = folder + '/' + raw;
        // The directory's own word on the kind spares a status call; only an unknown kind asks.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status = {};
            // The entry may have gone since it was read. As lstat doesn't follow links, a link to
            // a folder counts as a file here, just as its DT_LNK kind does above.
            if (lstat(path.constData(), &status) != 0)
                continue;
            isFolder = S_ISDIR(status.st_mode);
        }
        const FileUrl url = FileUrl::fromNativePath(path);
        if (!isFolder) {
            list.append(url);
            continue;
        }
        const QString name = QString::fromUtf8(raw);
        // A bundle is a folder that counts as one item and is not entered. Other folders are
        // entered down to depth 2: a watched folder is 0, its subfolders 1, theirs 2, and what
        // lies below is not listed.
        if (ContentType::bundleExtensions().contains(FileSafety::lowercasedExtension(name)))
            list.append(url);
        else if (depth < 2 && name != QLatin1StringView(folderName) && !FileSafety::isCode(url))
            subfolders.append(path);
    }
    // Closed before going down, so a deep tree holds one folder open at a time.
    closedir(directory);
    // This folder's own files are already in the list, so when the cap cuts the walk short, they
    // come before deeper ones.
    for (const QByteArray &subfolder : subfolders)
        walk(subfolder, depth + 1, list);
}

// A moment as the local calendar has it: its day number and the seconds into that day.
struct LocalMoment
{
    qint64 day = 0;
    qint64 second = 0;
};

LocalMoment localMoment(FileTime time)
{
    // Floor and not truncation, so that half a second before 1970 falls in second -1 and not 0.
    const time_t seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    tm local{};
    localtime_r(&seconds, &local);
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return {date.toJulianDay(), qint64(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec};
}

// Whole days from `from` to `to` by the local calendar: a day counts once it is complete.
qint64 wholeDays(const LocalMoment &from, const LocalMoment &to)
{
    // From day 10 at 18:00 to day 13 at 09:00 the difference is 3, but the third day isn't
    // complete, so the answer is 2.
    qint64 days = to.day - from.day;
    if (days > 0 && from.second > to.second)
        --days;
    return days;
}

// The latest of the file's change, access and arrival times (its first sighting, else its status change).
FileTime latestUse(const FileUrl &file, const struct statx &found)
{
    FileStatus status;
    status.device = quint64(makedev(found.stx_dev_major, found.stx_dev_minor));
    status.inode = quint64(found.stx_ino);
    // The mask says which fields the file system filled in; not every one records a birth time.
    if (found.stx_mask & STATX_BTIME)
        status.born = toFileTime(found.stx_btime.tv_sec, found.stx_btime.tv_nsec);
    status.statusChanged = toFileTime(found.stx_ctime.tv_sec, found.stx_ctime.tv_nsec);
    // Arrival counts because a file copied or unpacked today can carry a change time from years
    // ago.
    FileTime latest = FirstSeen::shared().firstSeen(file, status).value_or(status.statusChanged);
    if (found.stx_mask & STATX_MTIME)
        latest = std::max(latest, toFileTime(found.stx_mtime.tv_sec, found.stx_mtime.tv_nsec));
    // Reading counts as use. Where access times aren't kept up to date, the other times decide.
    if (found.stx_mask & STATX_ATIME)
        latest = std::max(latest, toFileTime(found.stx_atime.tv_sec, found.stx_atime.tv_nsec));
    return latest;
}

// The file's suggestion, if it has one.
std::optional<CleanupItem> suggestion(const FileUrl &file, const QHash<QString, QString> &apps, const LocalMoment &now)
{
    struct statx status = {};
    // A link is judged by itself and not by its target. A file that has vanished since the walk
    // gets no suggestion.
    if (statx(AT_FDCWD, file.nativePath().constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) !=
        0)
        return std::nullopt;
    // A package folder reports no size of its own.
    const bool isFolder = (status.stx_mask & STATX_TYPE) && S_ISDIR(status.stx_mode);
    const qint64 size = (status.stx_mask & STATX_SIZE) && !isFolder ? qint64(status.stx_size) : 0;
    // Comes first, so a large installer is reported as installed and not as large. One whose
    // application isn't found goes on to the tests below.
    if (isInstaller(file)) {
        if (const std::optional<QString> app = installedApp(file, apps))
            return CleanupItem{file, {CleanupReason::Installed{*app}}, size};
    }
    if (size >= largeBytes && !FileSafety::isPlaceholder(file))
        return CleanupItem{file, {CleanupReason::Large{}}, size};
    const FileTime latest = latestUse(file, status);
    // Without a known time no age can be claimed.
    if (latest == unknownFileTime)
        return std::nullopt;
    const qint64 days = wholeDays(localMoment(latest), now);
    if (days < untouchedDays)
        return std::nullopt;
    // The count is 64-bit and the reason takes an int, hence the cap.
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
        // Further groups, such as those for desktop actions, have a Name of their own that must
        // not replace the application's.
        if (line.startsWith(u'[')) {
            inEntry = line == "[Desktop Entry]"_L1;
            continue;
        }
        if (!inEntry)
            continue;
        // The equals sign is part of the match, so translated names such as "Name[de]=" are passed
        // over.
        if (line.startsWith("Type="_L1))
            type = line.mid(5).trimmed();
        else if (line.startsWith("Name="_L1))
            name = line.mid(5).trimmed();
    }
    if (type != "Application"_L1 || name.isEmpty())
        return;
    // "org.example.PhotoViewer" gives the key "photoviewer" from its last part, whatever the shown
    // name is. A key already present is replaced, so the entry read last wins.
    for (const QString &key : {squeezed(name), squeezed(id.section(u'.', -1))})
        if (!key.isEmpty())
            apps.insert(key, name);
}

} // namespace

// XDG_DATA_DIRS names the preferred folder first, and installedApps lets later folders win, so the
// list is turned round and the user's own folder comes last. The default gives /usr/share,
// /usr/local/share, then ~/.local/share, each with "applications".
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
    // An unset or relative XDG_DATA_HOME falls back to the standard place.
    const QString own = QDir::isAbsolutePath(home) ? home : QDir::homePath() + u"/.local/share"_s;
    folders.append(FileUrl::fromPath(own).appending(u"applications"_s));
    return folders;
}

QList<FileUrl> files(const QList<FileUrl> &folders)
{
    QList<FileUrl> list;
    // A watched folder that is itself a project is left out whole.
    for (const FileUrl &folder : folders)
        if (!FileSafety::isProject(folder))
            walk(folder.nativePath(), 0, list);
    return list;
}

// The table and the present moment are taken once, so each file is measured against the same
// state.
QList<CleanupItem> suggestions(const QList<FileUrl> &folders, const QList<FileUrl> &applications, const QDateTime &now)
{
    const QHash<QString, QString> apps = installedApps(applications);
    const LocalMoment present = localMoment(toFileTime(now));
    const QList<FileUrl> listed = files(folders);
    // Only watched folders that overlap list a file twice.
    QSet<FileUrl> seen;
    if (folders.size() > 1)
        seen.reserve(listed.size());
    QList<CleanupItem> found;
    for (const FileUrl &file : listed) {
        if (folders.size() > 1) {
            if (seen.contains(file))
                continue;
            seen.insert(file);
        }
        if (std::optional<CleanupItem> item = suggestion(file, apps, present))
            found.append(std::move(*item));
    }
    // Reasons go by rank, and within a rank the biggest come first; equal ones keep the order of
    // the walk.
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
        // Sorting by name settles which entry wins when two in a folder share a key. A folder that
        // doesn't exist gives no entries.
        const QStringList entries = directory.entryList({u"*.desktop"_s}, QDir::Files, QDir::Name);
        for (const QString &entry : entries)
            readDesktopEntry(directory.filePath(entry), entry.chopped(int(qstrlen(".desktop"))), apps);
    }
    return apps;
}

// Splits the name at whatever is not a letter and looks for the longest leading run of words that
// names an application. "photo-viewer-2.1-amd64" leaves "photo" and "viewer", so "photoviewer" is
// tried first, then "photo".
std::optional<QString> installedApp(const FileUrl &installer, const QHash<QString, QString> &apps)
{
    // Words are compared after the split, without their digits: "arm64" arrives as "arm" and
    // "x86_64" as "x".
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
    // The last word has no separator after it to finish it.
    finish();
    for (qsizetype count = words.size(); count > 0; --count) {
        const QString joined = words.first(count).join(QString());
        // One or two letters would match too easily, so they don't count as a name.
        if (joined.size() > 2 && apps.contains(joined))
            return apps.value(joined);
    }
    return std::nullopt;
}

// Goes by the extension alone, in either case; the content is not read.
bool isInstaller(const FileUrl &file)
{
    static const QSet<QString> extensions{u"dmg"_s, u"pkg"_s,      u"mpkg"_s,       u"deb"_s,
                                          u"rpm"_s, u"appimage"_s, u"flatpakref"_s, u"snap"_s};
    return extensions.contains(file.pathExtension().toLower());
}

// "Photo Viewer 2" becomes "photoviewer". Keep this in step with the splitting in installedApp, or
// the table's keys stop matching. Text without letters gives an empty string, which
// readDesktopEntry doesn't store.
QString squeezed(const QString &text)
{
    QString letters;
    for (const QChar character : text.toLower())
        if (character.isLetter())
            letters.append(character);
    return letters;
}

} // namespace pellam::Cleanup
