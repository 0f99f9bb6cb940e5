/*
 * Rates the colours of a drawn picture against one another, scaling logical points and rectangles
 * to device pixels before a pixel is read.
 */
#include "Contrast.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace pellam::test {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(const QColor &color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const auto [darker, lighter] = std::minmax(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor pixelAt(const QImage &picture, QPointF where)
{
    const QPointF device = where * picture.devicePixelRatio();
    // Flooring picks the pixel that holds the point: at a ratio of 2, a logical x of 10.3 is 20.6
    // and reads pixel 20, where rounding would read 21.
    return picture.pixelColor(int(std::floor(device.x())), int(std::floor(device.y())));
}

double strongestContrast(const QImage &picture, const QRectF &area, const QColor &against)
{
    const qreal ratio = picture.devicePixelRatio();
    // Growing to whole pixels counts those the area covers in part; the intersection keeps the
    // loops inside the picture.
    const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & picture.rect();
    double strongest = 1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), against));
    return strongest;
}

SurfaceContrast surfaceContrast(const QImage &picture, const QRectF &box, QPointF inside, const QRectF &label)
{
    const QColor page = pixelAt(picture, {box.center().x(), box.top() - 4});
    const QColor body = pixelAt(picture, inside);
    const qreal end = std::min(box.height(), box.width()) / 2;
    // Half the shorter side is left off at both ends: a box of 100 by 40 gives a band 60 wide,
    // from 1 above the edge to 2 below it.
    const QRectF topEdge(box.left() + end, box.top() - 1, box.width() - 2 * end, 3);
    return {std::max(contrast(body, page), strongestContrast(picture, topEdge, page)),
            strongestContrast(picture, label, body)};
}

} // namespace pellam::test
