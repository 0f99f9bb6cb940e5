// Looking up the freedesktop thumbnail cache: MD5 of the file's URI, PNG files with the file's modification time.
#include "Platform/ThumbnailCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ThumbnailCache {
namespace {

constexpr int largestThumbnail = 2048;
constexpr qint64 largestFile = 16 * 1024 * 1024;
constexpr qsizetype chunkHeader = 8; // length and type; a 4-byte check follows the data

const QStringList sizes{u"xx-large"_s, u"x-large"_s, u"large"_s, u"normal"_s};

// The value of the PNG text chunk ("tEXt") named `key`, read from the chunks before the picture data. Qt's own text
// look-up cuts keys at their first colon, so "Thumb::MTime" can't be had through it.
std::optional<QByteArray> pngText(const QByteArray &png, const QByteArray &key)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return std::nullopt;
    qsizetype at = signature.size();
    while (png.size() - at >= chunkHeader + 4) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > quint32(png.size() - at - chunkHeader - 4) || type == "IDAT")
            return std::nullopt;
        if (type == "tEXt") {
            const QByteArray data = png.mid(at + chunkHeader, qsizetype(length));
            const qsizetype end = data.indexOf('\0');
            if (end >= 0 && data.left(end) == key)
                return data.mid(end + 1);
        }
        at += chunkHeader + qsizetype(length) + 4;
    }
    return std::nullopt;
}

QImage freshThumbnail(const QString &path, qint64 modified)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return {};
    const QByteArray png = file.readAll();
    if (pngText(png, "Thumb::MTime") != QByteArray::number(modified))
        return {};
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestThumbnail || size.height() > largestThumbnail)
        return {};
    return reader.read();
}

} // namespace

QString standardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/thumbnails"_s;
}

QImage cached(const FileUrl &url, const QString &folder)
{
    const QFileInfo file(url.path());
    if (!file.isFile())
        return {};
    const QByteArray uri = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + u".png"_s;
    const qint64 modified = file.lastModified().toSecsSinceEpoch();
    for (const QString &size : sizes) {
        QImage picture = freshThumbnail(QDir(folder).filePath(size + u'/' + name), modified);
        if (!picture.isNull())
            return picture;
    }
    return {};
}

} // namespace pellam::ThumbnailCache
