// Choosing and drawing the branch's pieces.
#include "Look/BranchPieces.h"

#include "Look/Sakura.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace pellam {
namespace {

bool bareInAutumn(int place)
{
    return place % 3 == 2;
}

QColor withOpacity(QColor colour, qreal opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// Draws each leaf upwards from the origin, turned into place, so the painter must already stand at
// the cluster's centre. `colours` must not be empty, as its size is used as a divisor.
void drawLeafCluster(const BranchPiece &piece, const QList<QColor> &colours, QPainter &painter, bool dark)
{
    const qreal tip = dark ? 0.8 : 0.92;
    const qreal base = dark ? 0.6 : 0.75;
    const qreal vein = dark ? 0.18 : 0.35;
    const int leaves = piece.index % 2 == 0 ? 3 : 2;
    for (int l = 0; l < leaves; ++l) {
        painter.save();
        // Leaves stand 1.25 radians apart, the first 0.9 before the piece's turn: with turn 0 they
        // point to -0.9, 0.35 and, where there is a third, 1.6.
        painter.rotate(qRadiansToDegrees(piece.turn + 1.25 * l - 0.9));
        // Starting from the piece's index varies the colours from one cluster to the next as well
        // as within it.
        const QColor colour = colours[(piece.index + l) % colours.size()];
        const qreal length = piece.radius * (1.5 + 0.2 * (l % 2));
        const qreal q = 0.42 * length;
        QPainterPath leaf(QPointF(0, 0));
        // Two mirrored curves, up the right side to the tip at -length and down the left side back
        // to the stem.
        leaf.cubicTo(0.62 * q, -0.18 * length, 0.42 * q, -0.78 * length, 0, -length);
        leaf.cubicTo(-0.42 * q, -0.78 * length, -0.62 * q, -0.18 * length, 0, 0);
        leaf.closeSubpath();
        // Runs from tip to base, so stop 0 takes the stronger opacity and the leaf thins towards
        // its stem.
        QLinearGradient fill(0, -length, 0, 0);
        fill.setColorAt(0, withOpacity(colour, tip));
        fill.setColorAt(1, withOpacity(colour, base));
        painter.fillPath(leaf, fill);
        QPainterPath line(QPointF(0, -0.04 * length));
        line.lineTo(0, -0.9 * length);
        painter.strokePath(line, QPen(withOpacity(Qt::white, vein), 0.5));
        painter.restore();
    }
}

} // namespace

QList<BranchPiece> BranchPieces::of(Season season)
{
    QList<BranchPiece> pieces;
    // Defined by exclusion so that `automatic` flowers along with spring.
    const bool flowering = season != Season::summer && season != Season::autumn && season != Season::winter;
    const auto &blossoms = Sakura::blossoms();
    for (int j = 0; j < int(blossoms.size()); ++j) {
        const SakuraBlossom &place = blossoms[j];
        const int limb = Sakura::limb(place.centre);
        // The square's side grows with the place's radius, and leaves get more room than blossoms:
        // at radius 10 it is 38 against 24.
        if (flowering)
            pieces.append(
                {BranchPiece::blossom, j, place.centre, 2.4 * place.radius, 0.07, limb, place.radius, place.turn});
        else if (season == Season::summer || (season == Season::autumn && !bareInAutumn(j)))
            pieces.append(
                {BranchPiece::leaves, j, place.centre, 3.8 * place.radius, 0.09, limb, place.radius, place.turn});
    }
    if (flowering || season == Season::winter) {
        const auto &buds = Sakura::buds();
        // Numbering from 20 keeps bud indexes apart from those of the 12 blossom places. The side
        // is fixed at 18, since a bud has no radius to scale it by.
        for (int k = 0; k < int(buds.size()); ++k)
            pieces.append({BranchPiece::bud, 20 + k, buds[k].position, 18, 0.05, Sakura::limb(buds[k].position), 0,
                           buds[k].turn});
    }
    return pieces;
}

std::array<QList<QPointF>, 5> BranchPieces::stalks(Season season)
{
    std::array<QList<QPointF>, 5> byLimb;
    // Blossoms and leaf clusters first, then buds, as they come in the tables.
    QList<BranchPiece> pieces = of(season);
    // Stable, so the table order survives within each of the two groups.
    std::stable_partition(pieces.begin(), pieces.end(),
                          [](const BranchPiece &piece) { return piece.kind != BranchPiece::bud; });
    // `limb` is used directly as an array index, so Sakura::limb must answer 0 to 4.
    for (const BranchPiece &piece : pieces)
        byLimb[size_t(piece.limb)].append(piece.at);
    return byLimb;
}

void BranchPieces::draw(const BranchPiece &piece, QPainter &painter, bool dark, Season season)
{
    switch (piece.kind) {
    case BranchPiece::blossom:
        Sakura::drawBlossom(piece.radius, piece.turn, painter, dark);
        break;
    case BranchPiece::leaves:
        // of() yields leaves only in summer and autumn, so the other branch means summer.
        drawLeafCluster(piece, season == Season::autumn ? Leaf::autumn() : Leaf::summer(), painter, dark);
        break;
    case BranchPiece::bud:
        Sakura::drawBud(piece.turn, painter, dark, season);
        break;
    }
}

} // namespace pellam
