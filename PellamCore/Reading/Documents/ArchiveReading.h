// Zip archives: the names of the files inside, and a folder-like title when most of them share a word.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <optional>

namespace pellam::ArchiveReading {

// The first 200 file names (last path components, folders and "__MACOSX" and ".DS_Store" entries left out) one per
// line; nothing when the file is no zip archive or holds no such name. A cancelled context ends the listing with the
// names so far. Synchronous and stateless: any thread may call it.
std::optional<FileContent> archive(const FileUrl &url, OperationContext context);

} // namespace pellam::ArchiveReading
