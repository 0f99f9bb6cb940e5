// Whether a file lies in a Trash: the user's own, or one a drive keeps for the user.
#pragma once

#include "Foundation/FileUrl.h"

namespace pellam::TrashFolders {

// True inside "$XDG_DATA_HOME/Trash/" ("~/.local/share/Trash/" when the variable is unset or not absolute), or inside
// a drive's ".Trash-UID/" or ".Trash/UID/" for this process's user. Reads the environment at each call and no file;
// any thread. Never fails.
bool holds(const FileUrl &file);

} // namespace pellam::TrashFolders
