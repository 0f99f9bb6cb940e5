// The falling scenery's emitter and cells by season.
#include "Look/FallScene.h"

#include "Look/FallPictures.h"
#include "Look/Sakura.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <QtMath>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Leaves and petals share this motion and differ only in picture, size, rate and spin. The mean
// turn is half of `spin` while the spread is all of it, so a `spin` of 1.6 gives a mean of 0.8 and
// a spread of 1.6 radians per second.
FallCell FallCell::falling(const QString &picture, QSizeF size, double rate, double spin)
{
    FallCell cell;
    cell.picture = picture;
    cell.pictureSize = size;
    cell.birthRate = rate;
    cell.lifetime = 24;
    cell.velocity = 16;
    cell.velocityRange = 10;
    // With y down, pi/2 points straight down; the extra 0.35 (about 20 degrees) leans the fall to
    // the left, the way the negative x acceleration also pulls.
    cell.longitude = M_PI / 2 + 0.35;
    cell.emissionRange = 0.5;
    cell.acceleration = QPointF(-3, 6);
    cell.spin = spin / 2;
    cell.spinRange = spin;
    cell.scale = 0.5;
    cell.scaleRange = 0.16;
    // Over the 24 seconds of life this takes away 0.72 of the opacity, so a change to either
    // number alters how faded a particle is when it ends.
    cell.alphaSpeed = -0.03;
    return cell;
}

FallCell FallCell::snow(bool dark, bool small)
{
    FallCell cell;
    cell.picture = dark ? QStringLiteral("snow/dark") : QStringLiteral("snow/light");
    cell.pictureSize = QSizeF(24, 24);
    // Small flakes come about twice as often as large ones, and below they are also slower and
    // drawn smaller.
    cell.birthRate = small ? 0.35 : 0.18;
    cell.lifetime = 50;
    cell.velocity = small ? 9 : 13;
    cell.velocityRange = 5;
    cell.longitude = M_PI / 2;
    cell.emissionRange = 0.4;
    cell.acceleration = QPointF(-1.2, 2);
    cell.scale = small ? 0.28 : 0.45;
    cell.scaleRange = 0.1;
    cell.alphaSpeed = -0.012;
    return cell;
}

FallCell FallCell::firefly(bool dark)
{
    FallCell cell;
    cell.picture = dark ? QStringLiteral("firefly/dark") : QStringLiteral("firefly/light");
    cell.pictureSize = QSizeF(30, 30);
    cell.birthRate = 0.22;
    cell.lifetime = 7;
    cell.lifetimeRange = 2;
    cell.velocity = 5;
    cell.velocityRange = 4;
    // A full circle of directions, which is why `longitude` can stay at its default of 0 here.
    cell.emissionRange = 2 * M_PI;
    // Negative y is upwards, so fireflies drift up while everything else falls.
    cell.acceleration = QPointF(0, -1.5);
    cell.scale = 0.5;
    cell.scaleRange = 0.15;
    cell.alphaSpeed = -0.13;
    return cell;
}

FallSetup FallSetup::of(Season season, bool dark, QSizeF area)
{
    const double w = area.width();
    const double h = area.height();
    // Width of the corner that leaves and petals fall from, capped at 560 points. An area 1000
    // wide gives 440: the line is then centred at x 780, y 52.8 and is 374 long, from x 593 to
    // 967.
    const double u = std::min(0.44 * w, 560.0);
    FallSetup setup;
    switch (season) {
    case Season::summer:
        setup = {true, {w / 2, 0.62 * h}, {0.9 * w, 0.6 * h}, {FallCell::firefly(dark)}};
        break;
    case Season::winter:
        // The line lies 12 points above the top edge and overhangs each side by 5% of the width,
        // so flakes enter from outside the area.
        setup = {false, {w / 2, -12}, {1.1 * w, 1}, {FallCell::snow(dark, false), FallCell::snow(dark, true)}};
        break;
    case Season::autumn:
        setup = {false, {w - u / 2, 0.12 * u}, {0.85 * u, 1}, {}};
        // One cell per leaf, each with its own rate: the number of leaves sets the total rate as
        // well as the length of `cells`, which `mostCells` has to cover.
        for (int index = 0; index < Leaf::autumn().size(); ++index)
            setup.cells.append(FallCell::falling(u"leaf/%1"_s.arg(index), {22, 40}, 0.035, 1.6));
        break;
    default:
        setup = {false,
                 {w - u / 2, 0.12 * u},
                 {0.85 * u, 1},
                 {FallCell::falling(u"petal/pale"_s, {26, 30}, 0.07, 1.1),
                  FallCell::falling(u"petal/deep"_s, {26, 30}, 0.05, 1.1)}};
        break;
    }
    return setup;
}

// QML calls this before it assigns the properties, so the provider is in place before the first
// build hands out picture addresses. The engine takes ownership of the provider.
void FallScene::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this);
        engine && !engine->imageProvider(QLatin1String(FallPictureProvider::name)))
        engine->addImageProvider(QLatin1String(FallPictureProvider::name), new FallPictureProvider);
}

// The setters don't compare old and new values; build() ignores a call that leaves the key as it
// was.
void FallScene::setWidth(qreal width)
{
    m_width = width;
    build();
}

void FallScene::setHeight(qreal height)
{
    m_height = height;
    build();
}

void FallScene::setSeason(const QString &season)
{
    m_season = season;
    build();
}

void FallScene::setDark(bool dark)
{
    m_dark = dark;
    build();
}

void FallScene::build()
{
    // The last setup and key stay in place when the width falls to 0.
    if (m_width <= 0)
        return;
    // An unknown name and the automatic season both become spring here, before the key is made, so
    // switching between them and spring rebuilds nothing.
    const auto named = Season::fromRawValue(m_season);
    const Season season = named && *named != Season::automatic ? *named : Season(Season::spring);
    // Sizes are cut to whole points: going from 800.2 to 800.9 wide keeps the key and the setup
    // made for 800.2.
    const QString key = season.rawValue() + (m_dark ? u"true"_s : u"false"_s) + QString::number(int(m_width)) + u'x' +
                        QString::number(int(m_height));
    if (key == m_key)
        return;
    // Key and setup are both stored before the signal, because its handlers read them back through
    // the getters.
    m_key = key;
    m_setup = FallSetup::of(season, m_dark, {m_width, m_height});
    emit built();
}

QRectF FallScene::area() const
{
    // Turns centre and size into a top-left rectangle: in winter, a width of 1000 gives a line
    // starting at (-50, -12.5), 1100 wide.
    return QRectF(m_setup.position - QPointF(m_setup.size.width() / 2, m_setup.size.height() / 2), m_setup.size);
}

QVariantList FallScene::cells() const
{
    QVariantList cells;
    for (const FallCell &cell : m_setup.cells) {
        // Particles are squares of the picture's longer side, shown at the cell's scale of its two-pixel picture.
        const double side = std::max(cell.pictureSize.width(), cell.pictureSize.height()) * FallPictures::scale;
        // Seconds become milliseconds and radians become degrees. `emissionRange` is the whole fan
        // while the angle variation counts to either side, hence the half: 0.5 radians becomes
        // about 14.3 degrees each way. The other ranges pass unhalved.
        cells.append(QVariantMap{
            {u"source"_s, FallPictures::source(cell.picture)},
            {u"rate"_s, cell.birthRate},
            {u"lifeSpan"_s, 1000 * cell.lifetime},
            {u"lifeSpanVariation"_s, 1000 * cell.lifetimeRange},
            {u"size"_s, side * cell.scale},
            {u"sizeVariation"_s, side * cell.scaleRange},
            {u"angle"_s, qRadiansToDegrees(cell.longitude)},
            {u"angleVariation"_s, qRadiansToDegrees(cell.emissionRange / 2)},
            {u"speed"_s, cell.velocity},
            {u"speedVariation"_s, cell.velocityRange},
            {u"accelerationX"_s, cell.acceleration.x()},
            {u"accelerationY"_s, cell.acceleration.y()},
            {u"rotationVelocity"_s, qRadiansToDegrees(cell.spin)},
            {u"rotationVelocityVariation"_s, qRadiansToDegrees(cell.spinRange)},
            {u"alphaSpeed"_s, cell.alphaSpeed},
        });
    }
    return cells;
}

} // namespace pellam
