// Building the branch's items and turning them.
#include "Look/SakuraBranch.h"

#include "Look/EnvironmentValues.h"
#include "Look/FrameTicker.h"
#include "Look/PictureItem.h"
#include "Look/Sakura.h"
#include "Look/ScenePicture.h"
#include "Look/SceneryClock.h"
#include "Look/SceneryEnvironment.h"
#include "Look/Studio.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <cmath>

namespace pellam {
namespace {

// Builds the branch once for each look as a tree of items holding ready pictures, then animates it
// by turning those items alone. Changes of environment, desktop, window, width, sway or clock all
// end in refresh, which rebuilds if the look differs and starts or stops the clock and the ticker;
// the ticker calls applyPose, which sets the angles from the clock's time. Until componentComplete
// has run, refresh does nothing. m_limbs and m_frames are both indexed by limb number.
constexpr int posesPerSecond = 30;
// Pixels a side of the squares a limb is cut into.
constexpr int limbTile = 64;

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

SakuraBranch::SakuraBranch(QQuickItem *parent)
    : QQuickItem(parent), m_clock(SceneryClock::steady()), m_ticker(new FrameTicker(
                                                               posesPerSecond, [this] { applyPose(); }, this))
{
    setAcceptedMouseButtons(Qt::NoButton);
}

SakuraBranch::~SakuraBranch() = default;

void SakuraBranch::setClock(const SceneryClock &clock)
{
    m_clock = LayerClock(clock);
    // Forgetting the key makes build run again even for the same look, so that m_builtAt is read
    // from the new clock; a start time from the old one would put the sway at the wrong moment.
    m_built.clear();
    refresh();
}

void SakuraBranch::setSway(int sway)
{
    if (sway == m_sway)
        return;
    m_sway = sway;
    emit swayChanged();
    refresh();
}

void SakuraBranch::componentComplete()
{
    QQuickItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, &SakuraBranch::refresh);
    connect(Studio::instance(), &Studio::desktopChanged, this, &SakuraBranch::refresh);
    m_complete = true;
    refresh();
}

void SakuraBranch::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        refresh();
}

void SakuraBranch::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    if (m_window)
        disconnect(m_window, &QWindow::activeChanged, this, &SakuraBranch::refresh);
    m_window = value.window;
    if (m_window)
        connect(m_window, &QWindow::activeChanged, this, &SakuraBranch::refresh);
    refresh();
}

bool SakuraBranch::moving() const
{
    return !SceneryEnvironment::still(m_environment);
}

bool SakuraBranch::windowActive() const
{
    return m_window && m_window->isActive();
}

void SakuraBranch::refresh()
{
    if (!m_complete)
        return;
    // Set before build and applyPose, which both read it.
    m_moving = moving();
    build();
    const bool run = m_moving && windowActive();
    // Freezing keeps the pose of the moment it stops.
    if (!run)
        applyPose();
    m_clock.run(run);
    if (run && !m_limbs.isEmpty())
        m_ticker->start();
    else
        m_ticker->stop();
    // The sway number is a trigger, not a strength: a change to it starts a gust. The first
    // refresh only records it, so the branch doesn't appear in mid-gust, and a change made while
    // motion is off is recorded without one being owed later.
    if (m_lastGust && m_moving && m_sway != *m_lastGust)
        blow();
    m_lastGust = m_sway;
}

void SakuraBranch::build()
{
    if (width() <= 0)
        return;
    const Season season = SceneryEnvironment::season(m_environment);
    const bool dark = SceneryEnvironment::dark(m_environment);
    // Holds the whole-point width, so 340.2 and 340.9 count as the same look and keep the items
    // already built.
    const QString key = season.rawValue() + flag(dark) + flag(m_moving) + QString::number(int(width()));
    if (key == m_built)
        return;
    m_built = key;
    // Takes the whole item tree with it, so the lists of pointers into that tree are emptied
    // before anything can read them.
    delete m_canvas;
    m_limbs.clear();
    m_turningPieces.clear();
    m_frames.clear();
    m_canvas = new QQuickItem(this);
    m_canvas->setSize(QSizeF(Sakura::spaceWidth, Sakura::spaceHeight));
    m_canvas->setTransformOrigin(TopLeft);
    m_canvas->setScale(width() / Sakura::spaceWidth);
    const double ratio = m_window ? m_window->effectiveDevicePixelRatio() : 2;
    // Pixels per branch-space point, so that pictures match the screen once the canvas is scaled.
    // A width of 280 at ratio 2 gives 280 / 560 × 2 = 1.
    const double scale = width() / Sakura::spaceWidth * ratio;
    const auto stalks = BranchPieces::stalks(season);
    for (int index = 0; index < 5; ++index) {
        // Limb 0 has to be made first, as the others hang from its frame and are carried along
        // when it turns.
        QQuickItem *frame = addLimb(index, index == 0 ? m_canvas : m_frames.first());
        const QImage limb = ScenePicture::render(m_canvas->size(), scale, [&](QPainter &painter) {
            Sakura::drawLimb(index, painter, dark, season, stalks[size_t(index)]);
        });
        // Only the squares the limb crosses: software renderers pay for every blended pixel, even clear ones.
        for (const ScenePicture::Tile &tile : ScenePicture::tiles(limb, limbTile)) {
            auto *picture = new PictureItem(frame);
            picture->setPosition(tile.rect.topLeft());
            picture->setSize(tile.rect.size());
            picture->setPicture(tile.picture);
            picture->setZ(-1);
        }
    }
    m_pieces = BranchPieces::of(season);
    for (const BranchPiece &piece : std::as_const(m_pieces))
        addPiece(piece, scale);
    m_builtAt = m_clock.time();
    applyPose();
}

// A pivot at the limb's root that turns, holding a frame in branch space.
QQuickItem *SakuraBranch::addLimb(int index, QQuickItem *under)
{
    // The pivot's offset and the frame's cancel out, so children of the frame use branch
    // coordinates while the root stays put under rotation. For limb 1 they are (436, 35) and
    // (−436, −35).
    const QPointF root = Sakura::limbs()[size_t(index)].points.first();
    auto *pivot = new QQuickItem(under);
    pivot->setPosition(root);
    pivot->setTransformOrigin(TopLeft);
    auto *frame = new QQuickItem(pivot);
    frame->setPosition(-root);
    m_limbs.append({pivot, BranchSway::limb(index)});
    m_frames.append(frame);
    return frame;
}

void SakuraBranch::addPiece(const BranchPiece &piece, double scale)
{
    const Season season = SceneryEnvironment::season(m_environment);
    const bool dark = SceneryEnvironment::dark(m_environment);
    auto *picture = new PictureItem(m_frames[piece.limb]);
    picture->setSize(QSizeF(piece.side, piece.side));
    picture->setPosition(piece.at - QPointF(piece.side / 2, piece.side / 2));
    picture->setPicture(ScenePicture::render(picture->size(), scale, [&](QPainter &painter) {
        painter.translate(piece.side / 2, piece.side / 2);
        BranchPieces::draw(piece, painter, dark, season);
    }));
    m_turningPieces.append({picture, BranchSway::piece(piece.flutter, piece.index)});
}

void SakuraBranch::blow()
{
    if (m_limbs.isEmpty())
        return;
    m_gustBegan = m_clock.time();
    applyPose();
}

QList<double> SakuraBranch::pose() const
{
    QList<double> angles;
    // Limbs first, then pieces, in the order they were built. The angles are read back from the
    // items, so this is the pose last applied, not a fresh calculation.
    for (const QList<Turning> *turning : {&m_limbs, &m_turningPieces}) {
        for (const Turning &each : *turning)
            angles.append(qDegreesToRadians(each.item->rotation()));
    }
    return angles;
}

void SakuraBranch::applyPose()
{
    const double now = m_clock.time();
    const double since = now - m_builtAt;
    const bool swaying = m_moving;
    for (qsizetype i = 0; i < m_limbs.size(); ++i) {
        double angle = swaying ? BranchSway::angle(m_limbs[i].swing, since) : 0;
        // The gust is added to limb 0 alone; the other limbs and the pieces follow because they
        // hang from it.
        if (i == 0 && swaying && m_gustBegan)
            angle += BranchSway::gust(now - *m_gustBegan);
        m_limbs[i].item->setRotation(qRadiansToDegrees(angle));
    }
    for (const Turning &piece : std::as_const(m_turningPieces))
        piece.item->setRotation(qRadiansToDegrees(swaying ? BranchSway::angle(piece.swing, since) : 0));
}

} // namespace pellam
