// Pictures decoded for reading: an upright working copy of bounded size, and a drawing on white for the rest.
#include "Reading/Pictures/PictureScaling.h"

#include "Foundation/Logging.h"
#include "Platform/BoundedFile.h"
#include "Platform/HeifPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pellam::PictureReading {
namespace {

// At most this much of a file is read: picture files are far smaller, and memory stays bounded.
constexpr qint64 mostBytes = qint64(256) << 20;
// A picture that would decode to more pixels than this is refused before it is decoded, as the reader tool does.
constexpr qint64 mostPixels = 100'000'000;
constexpr int largestDrawing = 1024;

// A file's bytes and the decoder over them, which turns the picture upright.
struct Source
{
    QBuffer buffer;
    QImageReader reader{&buffer};
};

// Nothing when the file can't be read as a regular file.
std::unique_ptr<Source> opened(const FileUrl &url)
{
    std::optional<QByteArray> bytes = BoundedFile::firstBytes(url, mostBytes);
    if (!bytes) {
        qCWarning(logReading) << "Picture" << url.path() << "not read: it would not open as a regular file";
        return nullptr;
    }
    auto source = std::make_unique<Source>();
    source->buffer.setData(std::move(*bytes));
    source->buffer.open(QIODevice::ReadOnly);
    source->reader.setAutoTransform(true);
    return source;
}

// `size` made to fit `longestSide` on its longest side, the proportions kept, never below one pixel.
QSize fitted(const QSize &size, int longestSide)
{
    const double scale = double(longestSide) / std::max(size.width(), size.height());
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

// A picture decoded whole, made smaller when it is larger than `longestSide`.
QImage withinSide(const QImage &image, int longestSide)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= longestSide)
        return image;
    return image.scaled(fitted(image.size(), longestSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool tooLarge(const QSize &size, const FileUrl &url)
{
    if (qint64(size.width()) * size.height() <= mostPixels)
        return false;
    qCWarning(logReading) << "Picture" << url.path() << "not read: it would decode to" << size << "pixels";
    return true;
}

} // namespace

QImage picture(const FileUrl &url, int longestSide)
{
    const std::unique_ptr<Source> source = opened(url);
    if (!source)
        return {};
    if (HeifPicture::isHeif(source->buffer.data())) {
        const QImage image = HeifPicture::decode(source->buffer.data(), mostPixels);
        if (image.isNull())
            qCWarning(logReading) << "Picture" << url.path() << "not decoded: a damaged or too large HEIF picture";
        return withinSide(image, longestSide);
    }
    QImageReader &reader = source->reader;
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
        return drawing(url, longestSide);
    if (tooLarge(stored, url))
        return {};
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
    const std::unique_ptr<Source> source = opened(url);
    if (!source)
        return {};
    QImageReader &reader = source->reader;
    if (tooLarge(reader.size(), url))
        return {};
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
