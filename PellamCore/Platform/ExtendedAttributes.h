// User extended attributes of a file (the freedesktop "user.xdg.*" marks), read and written without following links.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::xattr {

// The attribute's bytes, or nothing when the file has no such attribute or can't be read.
std::optional<QByteArray> get(const QString &path, const char *name);
// Sets the attribute; false with errno set when the file system refuses.
[[nodiscard]] bool set(const QString &path, const char *name, const QByteArray &value);
// Removes the attribute; true when it is gone afterwards (also when it was never there).
bool remove(const QString &path, const char *name);
// The names of every attribute the file carries in the user namespace.
QStringList userNames(const QString &path);

} // namespace pellam::xattr
