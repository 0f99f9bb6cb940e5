// Guards that keep the engine off software projects, code and cloud placeholders.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileSystem.h"

#include <QSet>
#include <QString>

// Tests that never fail: a folder that can't be opened or listed is no project and no code. Any thread may call
// them, several at once; the tables are built once, on first use. Names are matched exactly, letter case counting,
// except extensions, which are compared in lower case.
namespace pellam::FileSafety {

// A sure marker alone makes a folder a project.
const QSet<QString> &sureMarkers();
// A project marker makes a folder a project together with a source folder; alone it makes it code.
const QSet<QString> &projectMarkers();
const QSet<QString> &sourceFolders();
// Extensions (lower case) of project bundles.
const QSet<QString> &projectExtensions();
// Folders that tools fill with code.
const QSet<QString> &toolFolders();

// The folder's own entries hold a sure marker, a project bundle, or a project marker and a source folder.
bool isProject(const FileUrl &folder, const FileSystem &system = FileSystem::real());
// The item is a tool folder or a project bundle, or directly holds one marker of either kind or a bundle.
bool isCode(const FileUrl &item, const FileSystem &system = FileSystem::real());
// Linux has no packages (folders shown as one document), so this is isCode().
bool leavesAlone(const FileUrl &item, const FileSystem &system = FileSystem::real());
// Always false: no Linux file system leaves a file's content in the cloud behind a local stand-in.
bool isPlaceholder(const FileUrl &file);

// The text after the name's last dot in lower case; empty when the name has no dot or only a leading one.
QString lowercasedExtension(const QString &name);

} // namespace pellam::FileSafety
