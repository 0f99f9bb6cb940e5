// Whether this application is the desktop's default handler of folders (its "file viewer").
#pragma once

#include <QString>
#include <QStringList>

namespace pellam {

// No instances. Read-only: the application never writes the desktop's choice. Any thread.
namespace FileViewer {

// The application's id as the desktop knows it: "com.quillory.app".
QString identifier();

// True exactly when the default application for "inode/directory" in the freedesktop mimeapps.list chain (the
// desktop-specific and plain lists of $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications and
// $XDG_DATA_DIRS/applications, in that order; the first list that names a default decides, its first entry counts)
// is identifier() + ".desktop", character for character. Read afresh each time; a missing or unreadable list is
// passed over.
bool isQuillory();

// The folders that hold the lists above, for watching them: a list is replaced by a rename, which only its folder
// sees.
QStringList listFolders();

} // namespace FileViewer
} // namespace pellam
