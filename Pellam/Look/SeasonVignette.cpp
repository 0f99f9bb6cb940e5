// Drawing the seasonal picture.
#include "Look/SeasonVignette.h"

#include "Look/EnvironmentValues.h"
#include "Look/Sakura.h"
#include "Look/SceneryEnvironment.h"

#include <QPainter>
#include <QRadialGradient>

namespace pellam {
namespace {

constexpr qreal heightShare = 0.45;

// Round caps soften the twig's ends. The mitre limit is raised from Qt's default of 2, so sharp
// joins keep their points for longer before being bevelled.
QPen twigPen(const QColor &colour, qreal width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QPainterPath curve(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

void fillDisc(QPainter &painter, QPointF centre, qreal radius, const QBrush &brush)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.fillPath(disc, brush);
}

} // namespace

SeasonVignette::SeasonVignette(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void SeasonVignette::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // The `true` creates the attached object if the item has none yet. Until this runs the pointer
    // is null, which the SceneryEnvironment readers accept.
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, [this] { update(); });
}

void SeasonVignette::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height follows the width whatever height was asked for: 200 wide gives 90 high.
    // setHeight comes back into this method once, works out the same height from the same width,
    // and the recursion ends there.
    setImplicitHeight(heightShare * newGeometry.width());
    setHeight(heightShare * newGeometry.width());
}

void SeasonVignette::paint(QPainter *painter)
{
    draw(*painter, width(), SceneryEnvironment::season(m_environment), SceneryEnvironment::dark(m_environment));
}

void SeasonVignette::draw(QPainter &painter, qreal width, Season season, bool dark)
{
    const qreal w = width;
    const qreal h = heightShare * w;
    // Places points by shares of the width and height: at(0.5, 0.5) is (100, 45) for a width of
    // 200. Only positions scale this way; pen widths and the sizes of discs, leaves and blossoms
    // are fixed.
    const auto at = [w, h](qreal a, qreal b) { return QPointF(a * w, b * h); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line = Sakura::bark(dark);
    painter.strokePath(curve(at(0.06, 0.82), at(0.48, 0.98), at(0.94, 0.28)), twigPen(line, 2.4));
    painter.strokePath(curve(at(0.52, 0.8), at(0.5, 0.5), at(0.64, 0.3)), twigPen(line, 1.4));
    const QPointF anchors[] = {at(0.64, 0.28), at(0.9, 0.26), at(0.3, 0.8), at(0.78, 0.52)};
    if (season == Season::summer) {
        const QPointF flies[] = {at(0.3, 0.3), at(0.58, 0.12), at(0.82, 0.62), at(0.16, 0.52)};
        for (int i = 0; i < 4; ++i) {
            // The glows shrink from one to the next, with radii 10, 9, 8 and 7.
            QRadialGradient glow(flies[i], 10 - i);
            glow.setColorAt(0, QColor::fromRgbF(1, 0.88f, 0.5f, dark ? 0.9f : 0.7f));
            // The same colour with no alpha, so the glow thins out towards its rim without
            // changing hue.
            glow.setColorAt(1, QColor::fromRgbF(1, 0.88f, 0.5f, 0));
            fillDisc(painter, flies[i], 10 - i, glow);
            fillDisc(painter, flies[i], 1.6, QColor::fromRgbF(1, 0.85f, 0.4f));
        }
    } else if (season == Season::winter) {
        const qreal snowLevel = dark ? 0.92 : 1;
        // Drawn after the limb so that the snow lies on top of it.
        painter.strokePath(curve(at(0.2, 0.84), at(0.48, 0.88), at(0.8, 0.45)),
                           twigPen(QColor::fromRgbF(snowLevel, snowLevel, snowLevel), 3));
        const qreal dot = dark ? 0.85 : 0.75;
        for (const QPointF centre : {at(0.4, 0.2), at(0.7, 0.1), at(0.2, 0.4), at(0.88, 0.7)})
            fillDisc(painter, centre, 2, QColor::fromRgbF(dot, dot, dot));
    } else if (season == Season::autumn) {
        const QColor colours[] = {QColor::fromRgbF(0.84f, 0.63f, 0.37f), QColor::fromRgbF(0.77f, 0.56f, 0.21f),
                                  QColor::fromRgbF(0.9f, 0.75f, 0.48f), QColor::fromRgbF(0.84f, 0.63f, 0.37f)};
        for (int i = 0; i < 4; ++i) {
            // Saved and restored for each leaf, or the shifts and turns would add up from one to
            // the next.
            painter.save();
            painter.translate(anchors[i]);
            // Turns of −30, 17, 64 and 111 degrees, with sides of 16, 14.5, 13 and 11.5 below.
            painter.rotate(47 * i - 30);
            const qreal side = 16 - 1.5 * i;
            // The square is centred on the origin, so the leaf turns about its anchor.
            painter.fillPath(GinkgoLeaf::path(QRectF(-side / 2, -side / 2, side, side)), colours[i]);
            painter.restore();
        }
    } else {
        // Spring, and also `automatic` if a caller passes it unresolved.
        for (int i = 0; i < 4; ++i) {
            painter.save();
            painter.translate(anchors[i]);
            Sakura::drawBlossom(9 - i, 0.7 * i, painter, dark);
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace pellam
