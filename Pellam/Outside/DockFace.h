// The application's icon with the count of waiting proposals on it.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>

namespace pellam::DockFace {

// The side of the face, in points.
inline constexpr int side = 128;

// The count as the badge writes it: in decimal below 100, else "99+".
QString label(int count);

// Draws the face in the square of `side` points at the painter's origin: `icon` scaled to fit, and over its top right
// corner the badge, its text sized by `textScale`. Any thread that owns the painter.
void draw(QPainter &painter, int count, const QIcon &icon, qreal textScale);

// The face as a picture of `side` × `ratio` pixels a side, with that device pixel ratio.
QImage image(int count, const QIcon &icon, qreal textScale, qreal ratio = 2);

} // namespace pellam::DockFace
