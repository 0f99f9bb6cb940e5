// One entry the browser lists, and the file-URL helpers it names entries with.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

namespace pellam {

// A plain value; its identity is `url`. The URL holds the entry's name bytes as the disk has them (percent-encoded),
// so a name that is not UTF-8 still reaches the file; `name` is the same name decoded for display, invalid
// sequences replaced.
struct BrowserItem
{
    QUrl url;              // the folder's URL with the name appended; a trailing slash for every directory
    bool isFolder = false; // every directory is a folder here: no packages on this platform
    qint64 modified = 0;   // whole seconds since 1970
    qint64 size = 0;       // 0 for every directory
    QString kind;          // "Folder", or the file type's description for the name's extension, or ""
    QString name;          // the last path component, decoded

    const QUrl &id() const { return url; }
    friend bool operator==(const BrowserItem &, const BrowserItem &) = default;
};

// File URLs whose path bytes are kept exactly. Pure; any thread.
namespace FolderUrls {

// The URL of a local path given as bytes; a trailing slash added when `directory` (and the path has none).
QUrl fromNative(const QByteArray &path, bool directory = false);
// The URL of a local path as text (from a command line, the settings); a trailing slash when `directory`.
QUrl fromPath(const QString &path, bool directory = false);
// The path's bytes, percent-decoding undone, without a trailing slash ("/" stays "/"); empty for a URL that is not
// a local file.
QByteArray nativePath(const QUrl &url);
// The path as text for display and the clipboard, without a trailing slash.
QString path(const QUrl &url);
// "." and ".." segments and doubled slashes removed; the trailing slash kept as given.
QUrl standardized(const QUrl &url);
// The enclosing folder, with a trailing slash; the root gives the root.
QUrl parent(const QUrl &url);
// The last path component, decoded; "/" for the root.
QString lastComponent(const QUrl &url);
// The URL of `name` (bytes) inside `folder`.
QUrl appending(const QUrl &folder, const QByteArray &name, bool directory);

} // namespace FolderUrls
} // namespace pellam
