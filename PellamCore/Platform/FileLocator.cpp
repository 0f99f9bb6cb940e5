// Breadth-first search of folders for a file with a given device, inode number and size.
#include "Platform/FileLocator.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <set>

namespace pellam {
namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using Folder = std::unique_ptr<DIR, DirCloser>;

struct Pending
{
    QString path;
    int depth = 0;
};

Folder openFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR *dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return Folder(dir);
}

bool isDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

std::optional<FileUrl> FileLocator::whereIsNow(const FileUrl &lastKnown, const std::optional<FileIdentity> &identity,
                                               const QList<FileUrl> &folders, SearchBounds bounds)
{
    if (!identity)
        return FileIdentity::of(lastKnown) ? std::optional(lastKnown) : std::nullopt;
    if (identity->isAt(lastKnown))
        return lastKnown;
    return find(*identity, folders, bounds);
}

std::optional<FileUrl> FileLocator::find(const FileIdentity &identity, const QList<FileUrl> &folders,
                                         SearchBounds bounds)
{
    std::deque<Pending> queue;
    for (const FileUrl &folder : folders)
        queue.push_back({folder.path(), 0});
    std::set<std::pair<dev_t, ino_t>> visited;
    qsizetype looked = 0;
    while (!queue.empty()) {
        const Pending next = std::move(queue.front());
        queue.pop_front();
        const Folder folder = openFolder(next.path);
        struct stat status = {};
        if (!folder || ::fstat(::dirfd(folder.get()), &status) != 0 ||
            !visited.insert({status.st_dev, status.st_ino}).second)
            continue;
        while (const dirent *entry = ::readdir(folder.get())) {
            if (isDot(entry->d_name))
                continue;
            if (++looked > bounds.entries)
                return std::nullopt;
            if (::fstatat(::dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const QString path = next.path + u'/' + QFile::decodeName(entry->d_name);
            if (identity.isSameFile(FileIdentity::fromStat(status)))
                return FileUrl::fromPath(path);
            if (S_ISDIR(status.st_mode) && next.depth < bounds.depth)
                queue.push_back({path, next.depth + 1});
        }
    }
    return std::nullopt;
}

} // namespace pellam
