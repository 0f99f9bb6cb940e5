/*
 * Converts local paths to file URLs and back with raw bytes as the common form: fromPath(),
 * parent() and appending() all build through fromNative(), and nativePath() undoes its escaping,
 * so names that are not UTF-8 survive the round trip.
 */
#include "Model/BrowserItem.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace FolderUrls {
namespace {

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QUrl fromNative(const QByteArray &path, bool directory)
{
    // Every reserved byte but the slash is escaped, so "a#b" becomes "a%23b" and its "#" can't
    // start a fragment.
    QByteArray encoded = "file://" + path.toPercentEncoding("/");
    if (directory && !encoded.endsWith('/'))
        encoded += '/';
    return QUrl::fromEncoded(encoded);
}

QUrl fromPath(const QString &path, bool directory)
{
    return fromNative(QFile::encodeName(path), directory);
}

QByteArray nativePath(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    return withoutTrailingSlash(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString path(const QUrl &url)
{
    QString text = url.path(QUrl::FullyDecoded);
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QUrl standardized(const QUrl &url)
{
    QUrl clean = url.adjusted(QUrl::NormalizePathSegments);
    QString encoded = clean.path(QUrl::FullyEncoded);
    // One pass turns "///" into "//", so it repeats until no pair is left.
    while (encoded.contains(u"//"_s))
        encoded.replace(u"//"_s, u"/"_s);
    // The path is still encoded here; decoded mode would turn "%23" into "%2523".
    clean.setPath(encoded, QUrl::TolerantMode);
    return clean;
}

QUrl parent(const QUrl &url)
{
    const QByteArray native = nativePath(url);
    const qsizetype slash = native.lastIndexOf('/');
    // In "/a" the slash is at 0 with nothing before it, hence the explicit root; "/a/b" gives
    // "/a/".
    return fromNative(slash <= 0 ? QByteArray("/") : native.left(slash), true);
}

QString lastComponent(const QUrl &url)
{
    const QString text = path(url);
    return text == u'/' ? text : text.mid(text.lastIndexOf(u'/') + 1);
}

QUrl appending(const QUrl &folder, const QByteArray &name, bool directory)
{
    QByteArray base = nativePath(folder);
    if (!base.endsWith('/'))
        base += '/';
    return fromNative(base + name, directory);
}

} // namespace FolderUrls
} // namespace pellam
