// User extended attributes of a file (the freedesktop "user.xdg.*" marks), read and written through its path.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/Links.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// Any thread may call, for any files at once. Links::dontFollow acts on a symbolic link itself, which can't carry
// user attributes on Linux; Links::follow acts on the file it points to.
namespace pellam::xattr {

// The attribute's bytes, or nothing when the file has no such attribute, its file system keeps none, the file is
// gone, or it can't be read (that last one logged).
std::optional<QByteArray> get(const FileUrl &file, const char *name, Links links = Links::dontFollow);
// Sets the attribute; false with errno set when the file system refuses.
[[nodiscard]] bool set(const FileUrl &file, const char *name, const QByteArray &value, Links links = Links::dontFollow);
// Removes the attribute; true when it is gone afterwards (also when it was never there), else false with errno set.
[[nodiscard]] bool remove(const FileUrl &file, const char *name, Links links = Links::dontFollow);
// The names of every attribute the file carries in the user namespace; none when they can't be listed (logged
// unless the file is gone or its file system keeps no attributes).
QStringList userNames(const FileUrl &file, Links links = Links::dontFollow);

} // namespace pellam::xattr
