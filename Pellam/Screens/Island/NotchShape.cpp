// The island's outline.
#include "Screens/Island/NotchShape.h"

#include <QPainter>

#include <algorithm>

namespace pellam {

// Turns the stage and the screen's top measurements into an outline, builds its path and fills it.
// Painting and hit testing both rebuild the path from the item's current numbers, so clicks follow
// the shape even midway through an animation. Each setter that changes a number announces it and
// asks for a repaint.
NotchShape NotchShape::measure(double notchWidth, double notchHeight, bool hasNotch, bool capsule, double top,
                               bool hidden, bool open)
{
    NotchShape shape;
    shape.capsule = capsule;
    // Set before the width, which adds both shoulders: a working island on a 190 wide notch is 190
    // + 76 + 2 * 8 = 282, or 266 as a capsule.
    shape.shoulder = hidden || capsule ? 0 : open ? 14 : 8;
    if (open)
        shape.width = 612;
    else if (hidden)
        shape.width = capsule ? notchWidth - 24 : notchWidth;
    else
        shape.width = notchWidth + 76 + 2 * shape.shoulder;
    // Over a notch the hidden island has exactly the notch's size and colour; without one nothing shows.
    if (open)
        shape.height = (hasNotch ? notchHeight : 6) + 92;
    else if (!hidden)
        shape.height = notchHeight;
    else
        shape.height = !hasNotch ? 0 : capsule ? notchHeight - 10 : notchHeight;
    // Needs the height set above, as a capsule's ends are half of it: 32 high gives 16.
    shape.bottomRadius = open ? 34 : capsule ? shape.height / 2 : 11;
    shape.top = hidden && capsule ? top + 5 : top;
    return shape;
}

QPainterPath NotchShape::path(const QRectF &rect) const
{
    QPainterPath path;
    const double left = rect.center().x() - width / 2;
    const double right = rect.center().x() + width / 2;
    if (capsule) {
        const double w = std::max(width, 0.0);
        const double h = std::max(height, 0.0);
        // The radius stays within half of either side, so a capsule shrinking to nothing still
        // gives a valid rectangle.
        const double radius = std::max(std::min({w / 2, h / 2, bottomRadius}), 0.0);
        path.addRoundedRect(QRectF(left, rect.top() + top, w, h), radius, radius);
        return path;
    }
    // Control points at 0.552 of the radius make each cubic nearly a circular quarter.
    constexpr double k = 0.552;
    constexpr double j = 1 - k;
    const double t = rect.top();
    const double b = t + height;
    // The shoulders are limited first and the bottom corners get what height is left, so the
    // curves never cross while the size animates. At 612 by 124, s stays 14 and q 34; at height 0
    // both are 0 and the outline encloses nothing.
    const double s = std::max(std::min({width / 4, shoulder, height}), 0.0);
    const double q = std::max(std::min({(width - 2 * s) / 2, bottomRadius, height - s}), 0.0);
    path.moveTo(left, t);
    path.cubicTo(left + k * s, t, left + s, t + j * s, left + s, t + s);
    path.lineTo(left + s, b - q);
    path.cubicTo(left + s, b - j * q, left + s + j * q, b, left + s + q, b);
    path.lineTo(right - s - q, b);
    path.cubicTo(right - s - j * q, b, right - s, b - j * q, right - s, b - q);
    path.lineTo(right - s, t + s);
    path.cubicTo(right - s, t + j * s, right - k * s, t, right, t);
    path.closeSubpath();
    return path;
}

NotchShapeItem::NotchShapeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

NotchShape NotchShapeItem::shape() const
{
    // The order must match the fields' declaration in NotchShape.
    return {m_width, m_height, m_bottomRadius, m_shoulder, m_top, m_capsule};
}

void NotchShapeItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape().path(boundingRect()), m_color);
}

bool NotchShapeItem::contains(const QPointF &point) const
{
    return shape().path(boundingRect()).contains(point);
}

void NotchShapeItem::changed(qreal &field, qreal value)
{
    // An unchanged value must not signal or repaint.
    if (field == value)
        return;
    field = value;
    emit shapeChanged();
    update();
}

void NotchShapeItem::setShapeWidth(qreal value)
{
    changed(m_width, value);
}

void NotchShapeItem::setShapeHeight(qreal value)
{
    changed(m_height, value);
}

void NotchShapeItem::setBottomRadius(qreal value)
{
    changed(m_bottomRadius, value);
}

void NotchShapeItem::setShoulder(qreal value)
{
    changed(m_shoulder, value);
}

void NotchShapeItem::setShapeTop(qreal value)
{
    changed(m_top, value);
}

void NotchShapeItem::setCapsule(bool value)
{
    if (m_capsule == value)
        return;
    m_capsule = value;
    emit shapeChanged();
    update();
}

} // namespace pellam
