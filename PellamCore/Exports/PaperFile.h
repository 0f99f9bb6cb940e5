// Whether a filed paper still lies where its history entry put it.
#pragma once

#include "Foundation/FileUrl.h"

// Stateless; any thread.
namespace pellam::PaperFile {

// True when an item (a file, a folder, or what a link leads to) is there now; one that cannot be seen, for want of
// permission say, counts as gone.
bool exists(const FileUrl &url);

} // namespace pellam::PaperFile
