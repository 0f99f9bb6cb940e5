// The two ways the engine writes its own files: making a folder with its parents, and replacing a file atomically.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>

// Stateless; any thread may call, for different files at once.
namespace pellam::FileWriting {

// Makes `folder` and every missing folder above it; nothing to do when it is a folder already. Throws
// std::system_error with the system's reason and the folder when one cannot be made.
void makeFolder(const FileUrl &folder);

// Who may read a written file: as the user's umask allows, or its owner alone (mode 0600, for files that hold what
// the user's papers say).
enum class Access { usual, ownerOnly };

// Writes `data` to a temporary file beside `file`, syncs it to disk and renames it over `file`, so a reader sees the
// old file or the new one, never part of one. Throws std::runtime_error with the system's description; the old file
// then stays as it was.
void writeAtomically(const FileUrl &file, const QByteArray &data, Access access = Access::usual);

} // namespace pellam::FileWriting
