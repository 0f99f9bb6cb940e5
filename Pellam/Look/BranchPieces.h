// What hangs on the living branch in each season, where, and how each piece is drawn.
#pragma once

#include "Look/Seasons.h"

#include <QList>
#include <QPointF>

#include <array>

class QPainter;

namespace pellam {

// One blossom, leaf cluster or bud, in branch space.
struct BranchPiece
{
    enum Kind { blossom, leaves, bud };
    Kind kind;
    int index;     // the blossom place j, or 20 + k for bud k; sets the flutter's rhythm
    QPointF at;    // centre
    qreal side;    // of the square it is drawn in
    qreal flutter; // radians either way
    int limb;      // the limb it hangs on
    qreal radius;  // of the blossom place (0 for buds)
    qreal turn;
};

// Pure; any thread (drawing on the painter's thread).
namespace BranchPieces {
// Spring: 12 blossoms and 6 buds; summer: 12 leaf clusters; autumn: 8 clusters (places 2, 5, 8 and 11 bare);
// winter: 6 buds. `automatic` draws as spring.
QList<BranchPiece> of(Season season);
// The points tied to each limb by a stalk, in table order.
std::array<QList<QPointF>, 5> stalks(Season season);
// The piece around the painter's origin.
void draw(const BranchPiece &piece, QPainter &painter, bool dark, Season season);
} // namespace BranchPieces

} // namespace pellam
