// Where camera cards are copied to, and a folder's path as the user reads it, with the home folder written "~".
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

#include <optional>

// Pure; any thread. Nothing fails here.
namespace pellam::ImportDestination {

// The chosen import folder, else "Quillory Imports" in Pictures (in the home folder when the desktop names no
// Pictures folder).
FileUrl folder(const std::optional<FileUrl> &chosen, const std::optional<FileUrl> &pictures, const QString &home);
// `path` with the home folder written "~", only where it leads and is followed by "/" or the end: a folder whose
// name merely begins like the home folder's stays whole.
QString homeShortened(const QString &path, const QString &home);

} // namespace pellam::ImportDestination
