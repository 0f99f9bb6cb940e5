// Which folders a move makes, and removing them when an undo leaves them empty.
#include "Moving/MadeFolders.h"

#include "Foundation/Logging.h"
#include "Platform/FileIdentity.h"
#include "Platform/SystemErrors.h"

#include <cerrno>
#include <unistd.h>

namespace pellam::MadeFolders {

FileUrl nearestExisting(FileUrl folder)
{
    while (!FileIdentity::of(folder, Links::follow) && folder.parent() != folder)
        folder = folder.parent();
    return folder;
}

std::optional<FileUrl> outermostMissing(const FileUrl &folder)
{
    const FileUrl existing = nearestExisting(folder);
    if (existing == folder)
        return std::nullopt;
    FileUrl outermost = folder;
    while (outermost.parent() != existing)
        outermost = outermost.parent();
    return outermost;
}

void removeEmptied(const HistoryEntry &entry)
{
    if (!entry.madeFolder)
        return;
    const QString prefix = entry.madeFolder->path() + u'/';
    FileUrl folder = entry.to.parent();
    if (folder != *entry.madeFolder && !folder.path().startsWith(prefix))
        return;
    for (;;) {
        if (::rmdir(folder.nativePath().constData()) != 0) {
            // A folder that holds anything, the user's or another sort's, is meant to stay.
            if (const int error = errno; error != ENOTEMPTY && error != EEXIST && !meansAbsent(error))
                qCWarning(logMoves) << "Emptied folder" << folder.path() << "not removed:" << qt_error_string(error);
            return;
        }
        if (folder == *entry.madeFolder)
            return;
        folder = folder.parent();
    }
}

} // namespace pellam::MadeFolders
