// Rasterising a piece of scenery once, at the exact pixel scale it is shown at.
#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>

class QPainter;

namespace pellam {

namespace ScenePicture {
// A transparent picture of `size` points at `scale` pixels a point (its device pixel ratio), with `draw` run on a
// painter in points from the top-left corner. A null image when the size is empty or the picture can't be made.
// Pure; any thread.
QImage render(QSizeF size, qreal scale, const std::function<void(QPainter &)> &draw);
} // namespace ScenePicture

} // namespace pellam
