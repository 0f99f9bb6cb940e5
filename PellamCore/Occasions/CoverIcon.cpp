// Drawing the cover print. Measures are in units of the side with the origin at the lower left and y upwards; the
// painter maps that to the image once.
#include "Occasions/CoverIcon.h"

#include "Reading/Pictures/PictureScaling.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>
#include <cmath>

namespace pellam::CoverIcon {
namespace {

constexpr double tilt = -0.06; // radians: a slight clockwise turn
constexpr double thumbnailShare = 1.2;

struct Shadow
{
    double offsetDown; // device pixels
    double blur;       // device pixels, two standard deviations
    double alpha;
};

// One pass of a running-sum box average of radius `radius` over `count` bytes spaced `step` apart.
void boxPass(uchar *line, int count, qsizetype step, int radius, std::vector<uchar> &scratch)
{
    scratch.resize(size_t(count));
    int sum = 0;
    const int width = 2 * radius + 1;
    const auto at = [&](int index) { return index < 0 || index >= count ? 0 : int(line[index * step]); };
    for (int index = -radius; index <= radius; ++index)
        sum += at(index);
    for (int index = 0; index < count; ++index) {
        scratch[size_t(index)] = uchar(sum / width);
        sum += at(index + radius + 1) - at(index - radius);
    }
    for (int index = 0; index < count; ++index)
        line[index * step] = scratch[size_t(index)];
}

// Three box passes each way approximate a Gaussian of the shadow's deviation.
void blur(QImage &alpha, double deviation)
{
    const int radius = int(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2));
    if (radius < 1)
        return;
    std::vector<uchar> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxPass(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxPass(alpha.bits() + x, alpha.height(), alpha.bytesPerLine(), radius, scratch);
    }
}

// The shape's shadow, blurred from its own alpha, drawn under where the shape will go.
void castShadow(QPainter &painter, const QPainterPath &shape, const Shadow &shadow)
{
    const QPaintDevice *device = painter.device();
    QImage layer(device->width(), device->height(), QImage::Format_Alpha8);
    layer.fill(0);
    {
        QPainter onLayer(&layer);
        onLayer.setRenderHint(QPainter::Antialiasing);
        onLayer.setTransform(painter.transform() * QTransform::fromTranslate(0, shadow.offsetDown));
        onLayer.fillPath(shape, QColor::fromRgbF(0, 0, 0, float(shadow.alpha)));
    }
    blur(layer, shadow.blur / 2);
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, layer);
    painter.restore();
}

QPainterPath roundedSquare(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, double diameter)
{
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

// The photo fills the window, centred, what overflows cut off; drawn upright in the y-up space.
void drawPhoto(QPainter &painter, const QImage &photo, const QRectF &window, double corner)
{
    const double scale = std::max(window.width() / photo.width(), window.height() / photo.height());
    const QSizeF size(photo.width() * scale, photo.height() * scale);
    painter.save();
    painter.setClipPath(roundedSquare(window, corner));
    painter.translate(window.center());
    painter.scale(1, -1);
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), photo);
    painter.restore();
}

void drawFlower(QPainter &painter, QPointF centre, double unit, double side)
{
    const Shadow shadow{0.006 * side, 0.012 * side, 0.25};
    const QColor petal = QColor::fromRgbF(0.97f, 0.78f, 0.86f);
    for (const double degrees : {90.0, 162.0, 234.0, 306.0, 18.0}) {
        const double angle = qDegreesToRadians(degrees);
        const QPainterPath shape =
            circle(centre + QPointF(0.9 * unit * std::cos(angle), 0.9 * unit * std::sin(angle)), 1.5 * unit);
        castShadow(painter, shape, shadow);
        painter.fillPath(shape, petal);
    }
    painter.fillPath(circle(centre, 0.7 * unit), QColor::fromRgbF(0.78f, 0.26f, 0.42f));
}

} // namespace

QImage drawn(const FileUrl &photo, double side)
{
    const int pixels = int(side);
    if (pixels < 1)
        return {};
    const QImage thumbnail = PictureReading::picture(photo, int(side * thumbnailShare));
    if (thumbnail.isNull() || thumbnail.width() < 1 || thumbnail.height() < 1)
        return {};
    QImage icon(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(0, side); // y up, once
    painter.scale(1, -1);
    painter.translate(side / 2, side / 2);
    painter.rotate(qRadiansToDegrees(tilt));
    painter.translate(-side / 2, -side / 2);

    const QRectF card(0.12 * side, 0.13 * side, 0.76 * side, 0.76 * side);
    const QPainterPath cardShape = roundedSquare(card, 0.03 * side);
    castShadow(painter, cardShape, Shadow{0.02 * side, 0.05 * side, 0.3});
    painter.fillPath(cardShape, Qt::white);

    const double inset = 0.035 * side;
    drawPhoto(painter, thumbnail, card.adjusted(inset, inset, -inset, -inset), 0.012 * side);
    drawFlower(painter, QPointF(card.right() - 0.04 * side, card.top() + 0.04 * side), 0.045 * side, side);
    painter.end();
    return icon;
}

} // namespace pellam::CoverIcon
