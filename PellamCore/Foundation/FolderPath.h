// Relative folder paths made safe: the one way a folder named by a rule, a lesson or a file's contents is built.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions, safe from any thread; none fails. A folder path that comes from outside the program (a rule the
// user wrote, a vendor printed on a paper, an occasion's name) never reaches FileUrl::appending() whole: appending
// ".." climbs out of the folder. Each "/"-separated part is cleaned by SafeNames::sanitize() on its own, and parts
// that come back as "", "." or ".." are dropped, so the result always lies inside the folder it is built under.
namespace pellam::FolderPath {

// The clean parts of a relative folder path, in order; empty when no part is usable.
QStringList parts(const QString &relative);

// The folder `root` followed by the clean parts of `relative`; nothing when no part is usable.
std::optional<FileUrl> under(const FileUrl &root, const QString &relative);

} // namespace pellam::FolderPath
