// Listing one folder for the browser: plain directory reading and one status call per entry, on bytes.
#include "Screens/Browser/Browser.h"

#include <QHash>
#include <QMimeDatabase>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// An entry as read, before it becomes an item: items are made only for the entries that are kept.
struct Entry
{
    QByteArray name;
    bool directory = false;
    qint64 modified = 0;
    qint64 size = 0;
};

struct CloseFolder
{
    void operator()(DIR *folder) const { closedir(folder); }
};

// Newest first; among equal times the directory order stays.
void keepNewest(std::vector<Entry> &files, size_t count)
{
    std::stable_sort(files.begin(), files.end(),
                     [](const Entry &a, const Entry &b) { return a.modified > b.modified; });
    files.resize(std::min(count, files.size()));
}

// The description of the file type the extension names, or "" when it names none; one look-up per extension.
class Kinds
{
public:
    const QString &of(const QString &name)
    {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
        const auto found = m_kinds.constFind(extension);
        if (found != m_kinds.constEnd())
            return *found;
        QString kind;
        if (!extension.isEmpty()) {
            const QList<QMimeType> types = m_types.mimeTypesForFileName(u"file."_s + extension);
            if (!types.isEmpty())
                kind = types.first().comment();
        }
        return *m_kinds.insert(extension, kind);
    }

private:
    QMimeDatabase m_types;
    QHash<QString, QString> m_kinds;
};

} // namespace

Browser::Listing Browser::list(const QUrl &folder)
{
    const QUrl base = FolderUrls::standardized(folder);
    const std::unique_ptr<DIR, CloseFolder> stream(opendir(FolderUrls::nativePath(base).constData()));
    if (!stream)
        return {};
    const int descriptor = dirfd(stream.get());

    std::vector<Entry> folders;
    std::vector<Entry> files;
    qsizetype total = 0;
    while (const dirent *entry = readdir(stream.get())) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat status;
        if (fstatat(descriptor, entry->d_name, &status, 0) != 0)
            continue; // a broken link, or gone since it was read
        ++total;
        const bool directory = S_ISDIR(status.st_mode);
        Entry read{QByteArray(entry->d_name, qsizetype(strnlen(entry->d_name, 1024))), directory,
                   qint64(status.st_mtim.tv_sec), directory ? 0 : qint64(status.st_size)};
        if (directory) {
            folders.push_back(std::move(read));
        } else {
            files.push_back(std::move(read));
            if (files.size() > size_t(2 * cap))
                keepNewest(files, size_t(cap));
        }
    }
    if (folders.size() > size_t(cap))
        folders.resize(size_t(cap));
    const size_t room = size_t(cap) - folders.size();
    if (files.size() > room)
        keepNewest(files, room);

    Listing listing;
    listing.total = total;
    listing.items.reserve(qsizetype(folders.size() + files.size()));
    Kinds kinds;
    const QString folderKind = u"Folder"_s;
    for (const auto *entries : {&folders, &files}) {
        for (const Entry &entry : *entries) {
            BrowserItem item;
            item.url = FolderUrls::appending(base, entry.name, entry.directory);
            item.isFolder = entry.directory;
            item.modified = entry.modified;
            item.size = entry.size;
            item.name = QString::fromUtf8(entry.name);
            item.kind = entry.directory ? folderKind : kinds.of(item.name);
            listing.items.append(std::move(item));
        }
    }
    return listing;
}

} // namespace pellam
