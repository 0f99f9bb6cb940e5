// The names in one folder, as occasion covers and keepsakes list them.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QStringList>

#include <optional>

// Stateless; blocks on the file system; any thread. A symbolic link at the folder itself is not followed.
namespace pellam::FolderEntries {

// Every entry's name, hidden ones too, "." and ".." left out, sorted; nothing when the folder can't be opened.
std::optional<QStringList> names(const FileUrl &folder);

// The entries whose names don't start with a dot, in the order of names(); none when the folder can't be opened.
QList<FileUrl> visible(const FileUrl &folder);

} // namespace pellam::FolderEntries
