// Which watched folder a file belongs to, for the features that put files into a folder of their own inside it.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>

namespace pellam::WatchedRoot {

// Two answers when watched folders lie inside one another: typed commands take the innermost folder holding the
// file (the longest path, the earlier in the user's order on a tie); setting files aside takes the first holding it
// in the user's order.
enum class Policy { innermost, firstInOrder };

// The watched folder of `folders` (the user's order) that holds `file` under `policy`; the folder that holds the file
// when none does. A folder holds a file when its path followed by "/" begins the file's path. Pure; any thread.
FileUrl of(const FileUrl &file, const QList<FileUrl> &folders, Policy policy);

} // namespace pellam::WatchedRoot
