// The watched folder of a file, by either policy.
#include "Model/WatchedRoot.h"

namespace pellam::WatchedRoot {

FileUrl of(const FileUrl &file, const QList<FileUrl> &folders, Policy policy)
{
    const FileUrl *best = nullptr;
    for (const FileUrl &folder : folders) {
        // The root folder's path already ends in "/".
        const QString prefix = folder.path().endsWith(u'/') ? folder.path() : folder.path() + u'/';
        if (!file.path().startsWith(prefix))
            continue;
        if (policy == Policy::firstInOrder)
            return folder;
        if (!best || folder.path().size() > best->path().size())
            best = &folder;
    }
    return best ? *best : file.parent();
}

} // namespace pellam::WatchedRoot
