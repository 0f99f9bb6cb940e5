// Pictures decoded for reading: an upright working copy of bounded size, and a drawing on white for the rest.
#include "Reading/Pictures/PictureScaling.h"

#include "Foundation/Logging.h"
#include "Platform/BoundedFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pellam::PictureReading {
namespace {

// Larger files are no pictures worth reading; their start alone would not decode either.
constexpr qint64 mostBytes = qint64(256) << 20;
constexpr int largestDrawing = 1024;

std::optional<QByteArray> bytesOf(const FileUrl &url)
{
    std::optional<QByteArray> bytes = BoundedFile::firstBytes(url, mostBytes);
    if (!bytes)
        qCWarning(logReading) << "Picture" << url.path() << "not read: it would not open as a regular file";
    return bytes;
}

// `size` made to fit `longestSide` on its longest side, the proportions kept, never below one pixel.
QSize fitted(const QSize &size, int longestSide)
{
    const double scale = double(longestSide) / std::max(size.width(), size.height());
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

} // namespace

QImage picture(const FileUrl &url, int longestSide)
{
    const std::optional<QByteArray> bytes = bytesOf(url);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
        return drawing(url, longestSide);
    // Scaling while decoding keeps a large photo from ever being held whole; turning comes after and keeps the
    // longest side.
    if (std::max(stored.width(), stored.height()) > longestSide)
        reader.setScaledSize(fitted(stored, longestSide));
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(logReading) << "Picture" << url.path() << "not decoded:" << reader.errorString();
    return image;
}

QImage drawing(const FileUrl &url, int longestSide)
{
    const std::optional<QByteArray> bytes = bytesOf(url);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        qCWarning(logReading) << "Picture" << url.path() << "not read: no decoder takes it";
        return {};
    }
    QImage canvas(fitted(image.size(), std::min(longestSide, largestDrawing)), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(canvas.rect(), image);
    painter.end();
    return canvas;
}

} // namespace pellam::PictureReading
