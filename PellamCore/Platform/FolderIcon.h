// A folder's own icon for Linux file managers: a hidden picture in the folder, named as GIO metadata (GNOME Files,
// Nemo, Caja) and in a ".directory" file (Dolphin).
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>

// Stateless; blocks on the file system (and on the GIO metadata daemon when one runs). One thread at a time per
// folder. Nothing throws: failures are logged and give false or no change. GIO's metadata is held by the desktop
// plug-in and loaded on first use (Platform/DesktopCalls.h); without it only ".directory" names the icon.
namespace pellam::FolderIcon {

// The hidden picture written into the folder.
inline constexpr auto pictureName = ".quillory-cover.png";

// Writes `png` into the folder and names it as the folder's icon: in GIO's "metadata::custom-icon" when the
// metadata store answers, and in ".directory" unless the user keeps one there of their own. True when either took.
bool apply(const FileUrl &folder, const QByteArray &png);

// Takes off only what apply() put there: the picture, the GIO icon when it still names it, and ".directory" when it
// is still ours alone.
void remove(const FileUrl &folder);

// Whether the folder's entry `name` is one apply() wrote: the picture, or ".directory" while it is still ours alone.
bool isOwnFile(const FileUrl &folder, const QString &name);

// The icon GIO's metadata names for the folder (a file URI), or an empty text.
QString gioIcon(const FileUrl &folder);

// Names the file URI `uri` as the folder's icon in GIO's metadata, or takes the icon off when `uri` is empty. False
// when the metadata store did not take it (one debug line).
bool setGioIcon(const FileUrl &folder, const QByteArray &uri);

} // namespace pellam::FolderIcon
