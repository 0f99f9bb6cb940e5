// The drawing kit of the seasonal scenery: the cherry branch's shape tables, its limbs, blossoms and buds, the leaf
// colours, and the petal, ginkgo-leaf and snow-crystal outlines.
#pragma once

#include "Look/Seasons.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <array>

class QPainter;

namespace pellam {

// The leaf colours of the falling scenery, the branch's clusters and the shower.
namespace Leaf {
const QList<QColor> &autumn();
const QList<QColor> &summer();
} // namespace Leaf

namespace SnowCrystal {
// Six arms from the origin, each with two side strokes: 18 open line segments to be stroked.
QPainterPath path(qreal radius);
} // namespace SnowCrystal

namespace SakuraPetal {
// A notched petal fitted to `rect`, its base at the bottom centre.
QPainterPath path(const QRectF &rect);
} // namespace SakuraPetal

namespace GinkgoLeaf {
// A notched fan leaf with its stalk, fitted to `rect` (taller than wide).
QPainterPath path(const QRectF &rect);
} // namespace GinkgoLeaf

struct SakuraLimb
{
    QList<QPointF> points; // from root to tip
    qreal width;
    qreal tip;
};

struct SakuraBlossom
{
    QPointF centre;
    qreal radius;
    qreal turn;
};

struct SakuraBud
{
    QPointF position;
    qreal turn;
};

// The cherry branch in its own space, 560 × 130 points, y down, radians turning clockwise. Everything here is pure:
// the tables are constants and may be read on any thread; the drawing functions paint on the painter given, on the
// thread that owns it, and leave its state as they found it (but drawBud, which turns it).
namespace Sakura {
constexpr qreal spaceWidth = 560;
constexpr qreal spaceHeight = 130;

const std::array<SakuraLimb, 5> &limbs();
const std::array<SakuraBlossom, 12> &blossoms();
const std::array<SakuraBud, 6> &buds();

QColor bark(bool dark);
QColor snow(bool dark);

// A uniform Catmull–Rom spline through `points` (not empty): ten samples per segment and the last point.
QList<QPointF> smooth(const QList<QPointF> &points);
// The closed, tapered outline of a limb through at least two points, from width `from` to width `to`.
QPainterPath stroke(const QList<QPointF> &through, qreal from, qreal to);
// The limb (0 … 4) passing closest to `point`; the lower index on a tie.
int limb(QPointF nearest);

// Limb `index` (0 … 4) in branch space, with the stalks tying `stalks` to it under it, its knots and winter snow.
void drawLimb(int index, QPainter &painter, bool dark, Season season, const QList<QPointF> &stalks);
// A five-petal blossom centred on the painter's origin.
void drawBlossom(qreal radius, qreal turn, QPainter &painter, bool dark);
// A bud at the painter's origin; turns the painter it is given by `turn`.
void drawBud(qreal turn, QPainter &painter, bool dark, Season season);
} // namespace Sakura

} // namespace pellam
