// Cutting and filling the petals.
#include "WidgetBlossom.h"

#include "WidgetPalette.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace pellam {
namespace {

// Builds a five-petal outline from circles and paints it with a radial gradient. A petal starts as
// a plain disc, loses what its neighbour's and the centre's widened discs cover, and is then
// mapped to the requested size and origin. The painted item asks for that outline in a square
// centred in itself; its setters store the value, request a repaint and signal, and do nothing
// when the value is unchanged.
QPainterPath disc(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

QList<QPainterPath> plumPetals(qreal size, QPointF origin)
{
    // Qt's path clipper flattens the arcs it cuts to a fixed tolerance in the path's own units: small marks are cut
    // at the side of 100 and scaled back, so that their outline keeps its shape.
    const qreal unit = size > 0 ? size / 100 : 1;
    // This is 100 for any positive size: 18 gives a unit of 0.18, and 18 / 0.18 is 100. A size of
    // 0 or less keeps the unit at 1 and so avoids dividing by zero.
    const qreal side = size / unit;
    const QPointF centre(0.5 * side, 0.526 * side);
    QList<QPointF> centres;
    for (int k = 0; k < 5; ++k) {
        // y grows downwards, so -90 degrees points up and adding 72 turns clockwise: k = 1 is -18
        // degrees, to the upper right.
        const qreal angle = qDegreesToRadians(-90.0 + 72.0 * k);
        centres.append(centre + 0.27 * side * QPointF(std::cos(angle), std::sin(angle)));
    }
    const qreal radius = 0.21 * side;
    // At least 0.6 in the caller's units, enlarged like the rest: size 18 gives max(0.45, 0.6) /
    // 0.18 = 3.33, which scales back to 0.6.
    const qreal gap = std::max(0.025 * size, 0.6) / unit;
    // Points are scaled first and moved afterwards, so the origin itself is not scaled.
    QTransform placed = QTransform::fromTranslate(origin.x(), origin.y());
    placed.scale(unit, unit);
    QList<QPainterPath> petals;
    for (int k = 0; k < 5; ++k) {
        // The modulo lets petal 0 cut petal 4, which closes the pinwheel.
        petals.append(placed.map(disc(centres[k], radius)
                                     .subtracted(disc(centres[(k + 1) % 5], radius + gap))
                                     .subtracted(disc(centre, 0.12 * side + gap))));
    }
    return petals;
}

QPainterPath WidgetBlossomShape::path(const QRectF &in)
{
    QPainterPath blossom;
    blossom.setFillRule(Qt::WindingFill);
    for (const QPainterPath &petal : plumPetals(std::min(in.width(), in.height()), in.topLeft()))
        blossom.addPath(petal);
    return blossom;
}

WidgetBloom::WidgetBloom(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void WidgetBloom::setBloomSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    emit bloomSizeChanged();
}

void WidgetBloom::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    update();
    emit darkChanged();
}

void WidgetBloom::paint(QPainter *painter)
{
    const QRectF square((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    const QPointF centre = square.topLeft() + QPointF(0.5 * m_size, 0.526 * m_size);
    QRadialGradient fill(centre, 0.9 * m_size, centre, 0.1 * m_size);
    fill.setColorAt(0, WidgetPalette::tone(WidgetPalette::Amber, m_dark));
    fill.setColorAt(1, WidgetPalette::tone(WidgetPalette::Gold, m_dark));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPath(WidgetBlossomShape::path(square));
}

} // namespace pellam
