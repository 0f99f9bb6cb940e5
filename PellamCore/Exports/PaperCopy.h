// A paper copied into a tax pack: its bytes only, never a link, under names every unzip tool takes.
#pragma once

#include "Exports/PackNames.h"
#include "Exports/PackedPaper.h"

namespace pellam::PaperCopy {

// Copies the paper `entry` points to into "`pack`/`folderName`" (made when missing) under a name `names` claims
// there, a folder-like paper with everything in it. A paper that is a link is left out (inPack empty) and no folder is
// made for it: the pack goes to others, and a link could lead to any file of the user's, or be turned to one later.
// Inside a folder-like paper, links are left out and counted, names made portable (PortableName), those that were no
// UTF-8 counted; copies are the user's alone (0600, folders 0700). Every item is opened without following a link at
// its end and read from what was opened, so a file swapped for a link meanwhile is never followed.
//
// Blocking; any thread, one call per `names` at a time. Throws std::system_error with the system's reason and the
// item's path when an item cannot be read or copied, or is neither a file, a folder nor a link (a named pipe, say);
// what was copied so far stays in the pack folder, which its owner removes.
PackedPaper copy(const HistoryEntry &entry, const FileUrl &pack, const QString &folderName, PackNames &names);

} // namespace pellam::PaperCopy
