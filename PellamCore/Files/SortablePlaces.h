// Where Quillory may be asked from outside to sort, watch or rename: never hidden places, the home or the system.
#pragma once

#include "Foundation/FileUrl.h"

#include <QDir>
#include <QString>

#include <optional>

// Stateless; any thread may call, several at once. Links are resolved on the computer's own file system first, so a
// link into a hidden folder counts as that folder; a place that doesn't exist is judged by its folder's real path and
// its own name. Never fails.
namespace pellam::SortablePlaces {

// Why Quillory leaves `place` alone, as a sentence for whoever asked; nothing when it may sort there. Refused are:
// anything with a hidden part (a name starting with "."), as written or resolved; the home folder and every folder
// holding it; the system's folders and everything in them (see systemFolders()), except what lies in the home, in
// drives mounted for the user (/run/media) or in /var/tmp. `home` defaults to the user's home folder.
std::optional<QString> refusal(const FileUrl &place, const QString &home = QDir::homePath());

// The top-level folders that belong to the system; "lib" stands for every top-level name starting with it.
const QStringList &systemFolders();

} // namespace pellam::SortablePlaces
