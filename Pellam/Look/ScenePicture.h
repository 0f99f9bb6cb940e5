// Rasterising a piece of scenery once, at the exact pixel scale it is shown at.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace pellam {

namespace ScenePicture {
// A transparent picture of `size` points at `scale` pixels a point (its device pixel ratio), with `draw` run on a
// painter in points from the top-left corner. A null image when the size is empty or the picture can't be made.
// Pure; any thread.
QImage render(QSizeF size, qreal scale, const std::function<void(QPainter &)> &draw);

// A square of a picture that holds paint, and where it sits in the picture's points.
struct Tile
{
    QImage picture;
    QRectF rect;
};

// The picture cut into squares of `side` pixels (smaller at the right and bottom edges), without the fully
// transparent ones: a long, thin drawing across a wide picture then costs its paint, not its whole area, to blend.
// Shown at their rects, the tiles give back the picture pixel for pixel. Pure; any thread.
QList<Tile> tiles(const QImage &picture, int side);
// The smallest rectangle of a picture around its painted pixels, and where it sits in the picture's points: shown at
// its rect, it gives back the picture pixel for pixel while blending only that rectangle. A null tile for a picture
// without paint. Pure; any thread.
Tile trimmed(const QImage &picture);
} // namespace ScenePicture

} // namespace pellam
