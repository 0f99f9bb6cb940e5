// The blossom mark's geometry as pages and the tray draw it: the stamens, the petals kept per half-point size, the
// shapes that fit both into a rectangle, and the tray's one-colour picture.
#pragma once

#include "QuilloryWidgetFace/WidgetBlossom.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace pellam {

// The five stamen dots around the centre of a blossom of side `size` whose square starts at `origin`, element 0
// straight up and the others clockwise, in one path. Pure; any thread.
QPainterPath plumStamens(qreal size, QPointF origin);

// The petals of every size drawn so far, kept for the life of the process (one entry per size key, never trimmed),
// and the tray pictures, each made once. Any thread: the cache is read and written under its own lock, and the
// cutting of a size not yet held runs outside it.
namespace PageBloom {

// The cache's key for a size: the nearest whole number of half points. Sizes of one key share their cut petals.
int key(qreal size);
// The same five petals as plumPetals(size, origin), cut once per key at the key's size and then only scaled and
// moved. A size below a quarter point (key 0 or less) gives five empty paths.
QList<QPainterPath> petalPaths(qreal size, QPointF origin);
// How many keys the cache holds.
int cachedKeys();

// The tray's picture: 36 × 36 pixels shown as 18 × 18 points (device pixel ratio 2), the petals without stamens in
// opaque white (`white`) or black, top petal up. Linux trays show it as drawn, so each panel shade gets its own.
// Made on first use and kept; a picture that cannot be allocated is a null image.
const QImage &menuBar(bool white);

} // namespace PageBloom

// The petal `index` (0 … 4) of the blossom whose square is the rectangle's smaller side at its top left corner (not
// centred when the rectangle is not square), taken from the cache. Any thread.
namespace PlumPetal {
QPainterPath path(const QRectF &in, int index);
} // namespace PlumPetal

// The stamens anchored as PlumPetal anchors the petals, not cached. Any thread.
namespace PlumStamens {
QPainterPath path(const QRectF &in);
} // namespace PlumStamens

} // namespace pellam
