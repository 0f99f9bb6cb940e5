// Drawing the notch glow.
#include "Screens/Island/NotchGlow.h"

#include <QPainter>

namespace pellam {

const QColor NotchGlowItem::gold = QColor::fromRgbF(0.84f, 0.63f, 0.37f);

NotchGlowPath NotchGlowPath::of(const QRectF &bounds, double width, double height, bool hasNotch,
                                std::optional<double> top)
{
    NotchGlowPath glow;
    const double middle = bounds.center().x();
    if (top) {
        const QRectF outline(middle - width / 2 - 2, *top - 2, width + 4, height + 4);
        glow.path.addRoundedRect(outline, outline.height() / 2, outline.height() / 2);
    } else if (hasNotch) {
        // Its top side lies above the view: only the sides and the rounded bottom show.
        glow.path.addRoundedRect(QRectF(middle - width / 2 - 1.5, -8, width + 3, height + 9.5), 12, 12);
    } else {
        glow.path.moveTo(middle - 60, 1.5);
        glow.path.lineTo(middle + 60, 1.5);
        glow.edgeWidth = 3;
    }
    glow.haloWidth = hasNotch ? 9 : 10;
    return glow;
}

NotchGlowItem::NotchGlowItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &NotchGlowItem::changed, this, [this] { update(); });
}

void NotchGlowItem::paint(QPainter *painter)
{
    const NotchGlowPath glow = NotchGlowPath::of(boundingRect(), m_width, m_height, m_hasNotch,
                                                 m_capsule ? std::optional<double>(m_top) : std::nullopt);
    painter->setRenderHint(QPainter::Antialiasing);
    // A painter has no blurred shadow: widening strokes of fading gold stand in for the halo's and the edge's.
    for (int ring = 4; ring >= 1; --ring) {
        QColor soft = gold;
        soft.setAlphaF(0.09f);
        painter->strokePath(glow.path,
                            QPen(soft, glow.haloWidth + ring * 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    QColor halo = gold;
    halo.setAlphaF(0.32f);
    painter->strokePath(glow.path, QPen(halo, glow.haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->strokePath(glow.path, QPen(gold, glow.edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace pellam
