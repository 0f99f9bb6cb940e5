// Drawing the badge over the icon.
#include "Outside/DockFace.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>

namespace pellam::DockFace {
namespace {

constexpr qreal padding = 11;
// The least width and the least height of the badge alike, so a short label gets a circle: text 20
// wide needs 20 + 2 * 11 = 42, which is raised to 44.
constexpr qreal smallest = 44;
constexpr qreal border = 1.5;

QColor srgb(qreal red, qreal green, qreal blue, qreal alpha = 1)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QPainterPath capsule(const QRectF &box)
{
    QPainterPath path;
    const qreal radius = std::min(box.width(), box.height()) / 2;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// A soft shadow of radius 3 below the capsule: rings of growing size and falling strength, 30 % black in all.
void drawShadow(QPainter &painter, const QRectF &box)
{
    constexpr int rings = 3;
    const QRectF shadow = box.translated(0, 1.5);
    painter.setPen(Qt::NoPen);
    for (int ring = rings; ring >= 1; --ring) {
        // Each ring has alpha 0.1. Where all three overlap they build up to about 0.27 (1 - 0.9 *
        // 0.9 * 0.9), and the outermost edge keeps 0.1, which makes the shadow fade.
        painter.setBrush(srgb(0, 0, 0, 0.3 / rings));
        painter.drawPath(capsule(shadow.adjusted(-ring, -ring, ring, ring)));
    }
}

} // namespace

QString label(int count)
{
    // 99 is written out and 100 becomes "99+", so large counts don't widen the badge further.
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

void draw(QPainter &painter, int count, const QIcon &icon, qreal textScale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    if (!icon.isNull())
        icon.paint(&painter, square.toRect(), Qt::AlignRight | Qt::AlignTop);

    QFont font = QGuiApplication::font();
    // Sized in pixels, so the screen's DPI doesn't change the text against the fixed square; a
    // scale of 1.5 gives 36.
    font.setPixelSize(qRound(24 * textScale));
    font.setBold(true);
    const QString text = label(count);
    const QFontMetricsF metrics(font);
    const QSizeF size(std::max(smallest, metrics.horizontalAdvance(text) + 2 * padding),
                      std::max(smallest, metrics.height()));
    // The right edge lies at `side` + 2 whatever the width, so a wider label grows to the left.
    const QRectF badge(QPointF(side - size.width() + 2, 4), size);

    drawShadow(painter, badge);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, srgb(0.94, 0.84, 0.62));
    fill.setColorAt(1, srgb(0.70, 0.48, 0.17));
    painter.setBrush(fill);
    painter.drawPath(capsule(badge));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(srgb(1, 1, 1, 0.7), border));
    // A stroke is centred on its path; moving the path in by half the border, 0.75, keeps the
    // whole line within the badge.
    painter.drawPath(capsule(badge.adjusted(border / 2, border / 2, -border / 2, -border / 2)));

    painter.setFont(font);
    painter.setPen(srgb(0.165, 0.153, 0.137));
    painter.drawText(badge, Qt::AlignCenter, text);
    painter.restore();
}

QImage image(int count, const QIcon &icon, qreal textScale, qreal ratio)
{
    // The image has `side` * `ratio` pixels each way, while the device pixel ratio set next lets
    // draw() keep working in units of `side`.
    QImage face(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, which would show around the icon.
    face.fill(Qt::transparent);
    QPainter painter(&face);
    draw(painter, count, icon, textScale);
    return face;
}

} // namespace pellam::DockFace
