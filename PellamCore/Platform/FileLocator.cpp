// Breadth-first walks of folders, and the search for a file with a given device, inode number and size.
#include "Platform/FileLocator.h"

#include "Foundation/Logging.h"
#include "Platform/FolderStream.h"
#include "Platform/SystemErrors.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <set>

namespace pellam::FileLocator {
namespace {

// Searches folders with a queue: walk() takes a folder from the front, shows its entries to a
// callback and puts subfolders at the back, so shallower levels come first. find() is a walk whose
// callback compares identities, and whereIsNow() turns to it only when the last known path no
// longer holds the recorded file. Depth travels with each queued folder, while the entry count and
// the set of visited folders span the whole walk.
struct Pending
{
    FileUrl folder;
    int depth = 0;
};

bool isDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A folder gone meanwhile, or one given that is a link (links are not followed), is no failure of the search.
void logUnsearched(const FileUrl &folder, int error)
{
    if (!meansAbsent(error) && error != ELOOP)
        qCWarning(logPlatform) << "Search passed over" << folder.path() << qt_error_string(error);
}

} // namespace

std::optional<FileUrl> whereIsNow(const FileUrl &lastKnown, const std::optional<FileIdentity> &identity,
                                  const QList<FileUrl> &folders, SearchBounds bounds)
{
    if (!identity)
        return FileIdentity::of(lastKnown) ? std::optional(lastKnown) : std::nullopt;
    if (identity->isAt(lastKnown))
        return lastKnown;
    return find(*identity, folders, bounds);
}

std::optional<FileUrl> find(const FileIdentity &identity, const QList<FileUrl> &folders, SearchBounds bounds)
{
    std::optional<FileUrl> found;
    walk(folders, bounds, [&](const FileUrl &entry, const struct stat &status) {
        if (identity.isSameFile(FileIdentity::fromStat(status)))
            found = entry;
        // True ends the walk at the first match.
        return found.has_value();
    });
    return found;
}

bool walk(const QList<FileUrl> &folders, SearchBounds bounds,
          const std::function<bool(const FileUrl &entry, const struct stat &status)> &visit)
{
    std::deque<Pending> queue;
    for (const FileUrl &folder : folders)
        queue.push_back({folder, 0});
    std::set<std::pair<dev_t, ino_t>> visited;
    qsizetype looked = 0;
    while (!queue.empty()) {
        const Pending next = std::move(queue.front());
        queue.pop_front();
        FolderStream stream = FolderStream::open(next.folder, Links::dontFollow);
        struct stat status = {};
        // Asking the open descriptor, not the path, gives the numbers of the very folder being
        // read.
        if (!stream || ::fstat(stream.descriptor(), &status) != 0) {
            logUnsearched(next.folder, errno);
            continue;
        }
        // With both A and A/B given, B is read at depth 0 and passed over when A's entries lead to
        // it again.
        if (!visited.insert({status.st_dev, status.st_ino}).second)
            continue;
        while (const char *name = stream.next()) {
            if (isDot(name))
                continue;
            // With a bound of 20000, entry 20001 ends the whole walk before it is looked at.
            if (++looked > bounds.entries)
                return false;
            const FileUrl entry = next.folder.appending(QFile::decodeName(name));
            if (::fstatat(stream.descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                logUnsearched(entry, errno);
                continue;
            }
            if (visit(entry, status))
                return true;
            // A link is not a directory to lstat, so it is shown but never entered. With depth 6,
            // folders at level 6 are read, their subfolders only shown.
            if (S_ISDIR(status.st_mode) && next.depth < bounds.depth)
                queue.push_back({entry, next.depth + 1});
        }
    }
    return false;
}

} // namespace pellam::FileLocator
