// The keepsake colours as sRGB fractions, and the blossom's circles.
#include "Occasions/Ink.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace pellam::Ink {

// Fixes the colours the keepsakes share and lays out the blossom, with blossomShape() working out
// its circles without a painter and blossom() filling them.
const QColor paper = QColor::fromRgbF(0.965f, 0.949f, 0.918f);
const QColor sumi = QColor::fromRgbF(0.165f, 0.153f, 0.137f);
const QColor plum = QColor::fromRgbF(0.58f, 0.376f, 0.165f);
const QColor rose = QColor::fromRgbF(0.663f, 0.412f, 0.18f);
const QColor muted = QColor::fromRgbF(0.431f, 0.404f, 0.353f);
const QColor vermilion = QColor::fromRgbF(0.784f, 0.2f, 0.165f);
const QColor petal = QColor::fromRgbF(0.97f, 0.78f, 0.86f);
const QColor heart = QColor::fromRgbF(0.78f, 0.26f, 0.42f);

Blossom blossomShape(QPointF centre, qreal radius)
{
    const auto circle = [](QPointF middle, qreal diameter) {
        return QRectF(middle.x() - diameter / 2, middle.y() - diameter / 2, diameter, diameter);
    };
    Blossom shape;
    // The steps are 72° from the top petal, 378° being written as 18°. Neighbouring petals
    // overlap, so under a partial opacity the overlaps show.
    for (const double degrees : {90.0, 162.0, 234.0, 306.0, 18.0}) {
        const double angle = degrees * std::numbers::pi / 180;
        // y grows downwards: an anticlockwise angle as seen goes up.
        const QPointF middle(centre.x() + 0.6 * radius * std::cos(angle), centre.y() - 0.6 * radius * std::sin(angle));
        shape.petals.append(circle(middle, radius));
    }
    // For radius 9 the petals are 9 across and centred 5.4 out, so the mark reaches 9.9 from its
    // centre; the heart is 3.96 across.
    shape.heart = circle(centre, 0.44 * radius);
    return shape;
}

void blossom(QPainter &painter, QPointF centre, qreal radius)
{
    const Blossom shape = blossomShape(centre, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(petal);
    for (const QRectF &circle : shape.petals)
        painter.drawEllipse(circle);
    // The heart goes on last, to cover the petals' inner ends.
    painter.setBrush(heart);
    painter.drawEllipse(shape.heart);
}

} // namespace pellam::Ink
