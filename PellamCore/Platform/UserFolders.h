// The user's own folders as the desktop names them: Downloads, Desktop, Pictures and where screenshots are saved.
#pragma once

#include "Foundation/FileUrl.h"

#include <optional>

// Read afresh at every call (xdg-user-dirs through QStandardPaths, Spectacle's settings file); any thread. A folder
// xdg-user-dirs does not name is the usual one in the home folder; nothing only when no home folder is known.
namespace pellam::UserFolders {

[[nodiscard]] std::optional<FileUrl> downloads();
[[nodiscard]] std::optional<FileUrl> desktop();
[[nodiscard]] std::optional<FileUrl> pictures();

// Where screenshots go: Spectacle's save folder when its settings name one, else "Screenshots" in Pictures when that
// folder exists; nothing otherwise. A leading "~" is the home folder.
[[nodiscard]] std::optional<FileUrl> screenshots();

} // namespace pellam::UserFolders
