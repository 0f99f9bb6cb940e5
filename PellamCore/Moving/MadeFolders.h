// The folders a sort makes for its files, and their removal once an undo has emptied them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <optional>

// Stateless and blocking (run on the thread pool); any thread. Nothing here removes anything but an empty folder.
namespace pellam::MadeFolders {

// `folder`, or the nearest folder above it that exists.
FileUrl nearestExisting(FileUrl folder);

// The outermost folder that making `folder` would make: nothing when it exists already.
std::optional<FileUrl> outermostMissing(const FileUrl &folder);

// After the undo of `entry`: the folders from its file's old folder up to the entry's `madeFolder`, each removed
// while it is empty (rmdir, which refuses a folder that holds anything). A folder that still holds something stays,
// and so do those above it; any other failure leaves one log line. Nothing for an entry that made no folder.
void removeEmptied(const HistoryEntry &entry);

} // namespace pellam::MadeFolders
