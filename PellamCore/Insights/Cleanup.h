// Finds files in the watched folders the user may no longer need: installers of installed applications, very large
// files and files nobody has used for months; also lists the files the similar-photo search starts from.
#pragma once

#include "Foundation/FileUrl.h"
#include "Insights/CleanupItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Operations without state that never change a file and never fail: a folder, file or application entry that can't
// be read only makes the answer smaller. Any thread may call them, several at once; each blocks on the disk, so
// callers use a background task.
namespace pellam::Cleanup {

// The folder inside a watched folder that set-aside files go to; the listing never enters one.
inline constexpr auto folderName = "Old files";
// Days without any use from which a file is suggested.
inline constexpr int untouchedDays = 90;
// Bytes from which a file counts as large (500 million, not 512 MiB).
inline constexpr qint64 largeBytes = 500'000'000;
// Most files one listing returns.
inline constexpr int mostFiles = 50'000;

// Where installed applications are described, least preferred first: each "$XDG_DATA_DIRS/applications" from the
// last listed to the first, then "$XDG_DATA_HOME/applications". Read from the environment at each call.
QList<FileUrl> defaultApplicationFolders();

// The watched folders' files, packages (folders shown as one document) counted as files: each folder's own files
// before those of its subfolders, three levels deep, in directory order, at most mostFiles in all. Dot names,
// "Old files" folders, code folders and whole project folders are left out.
QList<FileUrl> files(const QList<FileUrl> &folders);

// The suggestions for the folders' files: installers of installed applications, then large files, then files
// untouched for untouchedDays days, each group largest first, ties in listing order. `now` is the present moment.
QList<CleanupItem> suggestions(const QList<FileUrl> &folders, const QList<FileUrl> &applications, const QDateTime &now);

// The installed applications described by the folders' ".desktop" entries of type Application, from each entry's
// squeezed name and squeezed desktop-file id (the last dot-separated part of it) to its shown name. A later folder's
// entry replaces an earlier one of the same key.
QHash<QString, QString> installedApps(const QList<FileUrl> &folders);

// The name of the installed application an installer belongs to, matched by the longest leading run of the words of
// its name (version numbers, systems and processors dropped); nothing when none matches.
std::optional<QString> installedApp(const FileUrl &installer, const QHash<QString, QString> &apps);

// Whether the file's extension (any letter case) names an installer.
bool isInstaller(const FileUrl &file);

// The text in lower case with every character that is not a letter removed.
QString squeezed(const QString &text);

} // namespace pellam::Cleanup
