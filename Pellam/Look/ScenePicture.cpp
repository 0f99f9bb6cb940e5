// Rendering a scenery picture.
#include "Look/ScenePicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pellam {

QImage ScenePicture::render(QSizeF size, qreal scale, const std::function<void(QPainter &)> &draw)
{
    // Rounded up so that a part-pixel at the edge is kept, less a tiny allowance for
    // floating-point noise: 33.2 gives 34 pixels, while 33.0000000001 stays 33.
    const QSize pixels(int(std::ceil(size.width() * scale - 1e-6)), int(std::ceil(size.height() * scale - 1e-6)));
    if (pixels.isEmpty())
        return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // Set before the painter opens, so that `draw` works in points: at scale 2, x = 10 lands on
    // pixel 20.
    picture.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

namespace {

// Reads each pixel as a QRgb, so the picture must be in a 32-bit format and `area` must lie inside
// it. QRect's bottom and right are inclusive, hence `<=`.
bool painted(const QImage &picture, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(line[x]) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

QList<ScenePicture::Tile> ScenePicture::tiles(const QImage &picture, int side)
{
    QList<Tile> kept;
    if (picture.isNull() || side <= 0)
        return kept;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal scale = picture.devicePixelRatio();
    for (int y = 0; y < pixels.height(); y += side) {
        for (int x = 0; x < pixels.width(); x += side) {
            // Clips the last column and row: 100 pixels cut at side 64 give squares 64 and 36
            // wide.
            const QRect area = QRect(x, y, side, side).intersected(pixels.rect());
            if (!painted(pixels, area))
                continue;
            QImage tile = pixels.copy(area);
            tile.setDevicePixelRatio(scale);
            kept.append({tile, QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale)});
        }
    }
    return kept;
}

ScenePicture::Tile ScenePicture::trimmed(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The edges start out crossed, so the first painted pixel sets them all; a `right` still at −1
    // afterwards means no paint was found.
    int left = pixels.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            // Rows run downwards, so the first painted row stays the top and the latest one
            // becomes the bottom.
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (right < 0)
        return {};
    // Both corners belong to the rectangle: left 3 and right 7 make it 5 pixels wide.
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    const qreal scale = picture.devicePixelRatio();
    QImage part = pixels.copy(area);
    part.setDevicePixelRatio(scale);
    return {part, QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale)};
}

} // namespace pellam
