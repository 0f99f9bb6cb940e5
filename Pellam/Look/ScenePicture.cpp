// Rendering a scenery picture.
#include "Look/ScenePicture.h"

#include <QPainter>

#include <cmath>

namespace pellam {

QImage ScenePicture::render(QSizeF size, qreal scale, const std::function<void(QPainter &)> &draw)
{
    const QSize pixels(int(std::ceil(size.width() * scale - 1e-6)), int(std::ceil(size.height() * scale - 1e-6)));
    if (pixels.isEmpty())
        return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

} // namespace pellam
