// Building the pond's items and posing them.
#include "Screens/FolderView/Stage/PondView.h"

#include "Look/EnvironmentValues.h"
#include "Look/FrameTicker.h"
#include "Look/PictureItem.h"
#include "Look/PondArt.h"
#include "Look/ScenePicture.h"
#include "Look/SceneryClock.h"
#include "Look/SceneryEnvironment.h"
#include "Look/Studio.h"
#include "Look/Thumbnails.h"

#include <QDateTime>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellam {
namespace {

// Shows the deck's files as tiles circling over a pond with water, glints and two koi. Changes of
// deck, look, running and clock come to refresh, which rebuilds what is out of date, notes
// arrivals and departures and sets the clock. applyPose then turns the stored state into
// positions, sizes and opacities, on each tick and after a change. Two times are kept apart:
// m_clock stands while the pond rests and drives orbit, arrivals, koi and glints; m_source drives
// the spread and the fades of loaded pictures and leaving tiles.
constexpr int posesPerSecond = 30;
constexpr double pictureFade = 0.35;
constexpr double spreadTime = 0.9;
constexpr double freshEpoch = 6;
constexpr QSizeF koiSize(64, 28);

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Slow at both ends, so a motion starts and stops without a jerk: 0.25 gives 0.156, 0.5 gives 0.5.
double settle(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// The caustics of one glint, faded out towards the pond's rim: the shimmer's mask baked in. Only the part inside the
// mask is kept, with where it sits among the glint's `size` points: the rest is clear, and blending it every frame
// cost more than the water itself.
ScenePicture::Tile glintPicture(QSizeF size, bool dark, bool flip)
{
    const QString key =
        QStringLiteral("glint%1x%2%3%4").arg(int(size.width())).arg(int(size.height())).arg(flag(dark), flag(flip));
    return PondArt::keep<ScenePicture::Tile>(key, [&]() -> ScenePicture::Tile {
        QImage made = PondArt::caustics(size, dark, flip);
        if (made.isNull())
            return {};
        // The masking below works on the picture's alpha, so the format must have an alpha
        // channel.
        made = made.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&made);
        // Keeps what is already painted in proportion to the mask's alpha; the mask's colour plays
        // no part.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Takes off the 90 points that build puts round the water, so the mask is an ellipse
        // filling the water's rectangle; the two numbers must stay equal.
        const QRectF pond = QRectF(QPointF(0, 0), size).adjusted(90, 90, -90, -90);
        painter.translate(pond.center());
        painter.scale(pond.width() / 2, pond.height() / 2);
        QRadialGradient mask(QPointF(0, 0), 1);
        mask.setColorAt(0, QColor(0, 0, 0, 255));
        mask.setColorAt(0.55, QColor(0, 0, 0, 217));
        mask.setColorAt(0.92, QColor(0, 0, 0, 0));
        mask.setColorAt(1, QColor(0, 0, 0, 0));
        // This mode only changes what is painted over, so the rectangle reaches ten radii out:
        // beyond radius 1 the gradient stays clear and wipes the margin too.
        painter.fillRect(QRectF(-10, -10, 20, 20), mask);
        painter.end();
        // The caustics fill whole pixels of a size in points that may have a fraction: the kept part is stretched
        // as the whole picture was over the glint.
        const double across = size.width() * made.devicePixelRatio() / made.width();
        const double down = size.height() * made.devicePixelRatio() / made.height();
        ScenePicture::Tile kept = ScenePicture::trimmed(made);
        kept.rect =
            QRectF(kept.rect.x() * across, kept.rect.y() * down, kept.rect.width() * across, kept.rect.height() * down);
        return kept;
    });
}

QImage koiShadow(bool dark)
{
    return ScenePicture::render(koiSize, 2, [&](QPainter &painter) {
        QRadialGradient soft(QPointF(0, 0), 1);
        soft.setColorAt(0, QColor(0, 0, 0, int(255 * (dark ? 0.35 : 0.14))));
        soft.setColorAt(0.7, QColor(0, 0, 0, int(255 * (dark ? 0.25 : 0.1))));
        soft.setColorAt(1, QColor(0, 0, 0, 0));
        // A unit circle stretched to an ellipse with half axes of 27 and 10, which leaves 5 points
        // clear at the sides and 4 above and below.
        painter.translate(koiSize.width() / 2, koiSize.height() / 2);
        painter.scale(koiSize.width() / 2 - 5, koiSize.height() / 2 - 4);
        painter.fillRect(QRectF(-1, -1, 2, 2), soft);
    });
}

QImage ripplePicture(double side, bool dark)
{
    // Drawn at its largest (1.9 times), so that growing never blurs it.
    const QSizeF size(side * 1.9, side * 1.9 * 0.56);
    return ScenePicture::render(size, 2, [&](QPainter &painter) {
        // The line is 1.2 points wide at scale 1 and 2.28 at the largest; half of that, 1.14, fits
        // into the inset of 1.2.
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * (dark ? 0.5 : 0.95))), 1.2 * 1.9));
        painter.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(1.2, 1.2, -1.2, -1.2));
    });
}

} // namespace

// m_water and m_tilesLayer take m_world as their parent, so the class must declare m_world before
// them: members are initialised in the order of their declaration.
PondView::PondView(QQuickItem *parent)
    : QQuickItem(parent), m_source(&SceneryClock::steady()), m_clock(SceneryClock::steady()),
      m_ticker(new FrameTicker(
          posesPerSecond, [this] { applyPose(); }, this)),
      m_world(new QQuickItem(this)), m_water(new PictureItem(m_world)), m_tilesLayer(new QQuickItem(m_world))
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Back to front: water, glints, koi, tiles.
    for (auto &glint : m_glints) {
        glint = new PictureItem(m_world);
        glint->setZ(1);
    }
    for (Koi &koi : m_koi) {
        koi.item = new QQuickItem(m_world);
        koi.item->setSize(koiSize);
        koi.item->setTransformOrigin(Center);
        koi.item->setZ(2);
    }
    m_tilesLayer->setTransformOrigin(Center);
    m_tilesLayer->setZ(3);
}

PondView::~PondView()
{
    // The deck may outlive the view, so the function it asks for tile places is taken back here.
    if (m_deck)
        m_deck->setLocate({});
}

void PondView::setClock(const SceneryClock &clock)
{
    // Kept by address, so the clock has to outlive its use here.
    m_source = &clock;
    m_clock = PondClock(clock);
    // Makes refresh treat what it finds as a new epoch and measure m_epochAt on the new clock; a
    // value from the old one would mean nothing there.
    m_seen = false;
    refresh();
}

void PondView::setDeck(FlightDeck *deck)
{
    if (deck == m_deck)
        return;
    if (m_deck) {
        disconnect(m_deck, nullptr, this, nullptr);
        m_deck->setLocate({});
    }
    m_deck = deck;
    m_seen = false;
    if (m_deck) {
        connect(m_deck, &FlightDeck::pondChanged, this, &PondView::refresh);
        const QPointer<PondView> self(this);
        // The deck keeps this function, so it goes through a guarded pointer and answers with
        // nothing once the view is gone.
        m_deck->setLocate([self](const FileUrl &file) -> std::optional<FlightDeck::Spot> {
            return self ? self->spot(file) : std::nullopt;
        });
    }
    emit deckChanged();
    refresh();
}

void PondView::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
    refresh();
}

void PondView::componentComplete()
{
    QQuickItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, &PondView::refresh);
    connect(Studio::instance(), &Studio::desktopChanged, this, &PondView::refresh);
    m_complete = true;
    refresh();
}

// A pond out of sight asks for no frames; shown again, it takes up its poses where the clock is.
void PondView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged && change != ItemSceneChange)
        return;
    if (m_complete && isVisible())
        applyPose();
    refreshTicker();
}

bool PondView::ticking() const
{
    return m_ticker->state() == QAbstractAnimation::Running;
}

void PondView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes nothing inside. flyIn is called here because arrivals noted while the
    // pond had no size have been waiting for one, and applyPose comes last to place what the other
    // two set up.
    if (newGeometry.size() != oldGeometry.size() && m_complete) {
        build();
        flyIn();
        applyPose();
    }
}

bool PondView::moving() const
{
    return !SceneryEnvironment::still(m_environment);
}

bool PondView::dark() const
{
    return SceneryEnvironment::dark(m_environment);
}

PondMotion::Pond PondView::pond() const
{
    return PondMotion::Pond::of(QRectF(0, 0, width(), height()));
}

double PondView::sinceEpoch() const
{
    return m_clock.now() - m_epochAt;
}

QQuickItem *PondView::tile(const FileUrl &file) const
{
    const auto found = m_tiles.constFind(file);
    return found == m_tiles.cend() ? nullptr : found->item;
}

// The deck's pond, departures, unread files and looseness, shown: the tiles are built again only for a new epoch,
// file list or look; the rest only touches opacities, the spread and the clock.
void PondView::refresh()
{
    if (!m_complete || !m_deck)
        return;
    const QList<FileUrl> &files = m_deck->sphereFiles();
    const QSet<FileUrl> &departed = m_deck->departed();
    const QSet<FileUrl> &unread = m_deck->unread();
    const bool nowDark = dark();
    const bool nowMoving = moving();
    const bool lookChanged = nowDark != m_dark || nowMoving != m_moving;
    m_dark = nowDark;
    m_moving = nowMoving;
    // m_seen is false before the first showing and after a new deck or clock; in those cases the
    // epoch counts as new whatever its time.
    const bool epochChanged = !m_seen || m_deck->sphereEpochTime() != m_epochTime;
    if (epochChanged || files != m_order || lookChanged) {
        const double age = m_deck->clock().now() - m_deck->sphereEpochTime();
        if (epochChanged || m_order.isEmpty()) {
            // Files of an epoch less than 6 s old fly in; those of an older one show in place.
            // Within the same epoch only added files arrive, and a mere change of look leaves the
            // waiting list alone.
            m_arriving = age < freshEpoch ? files : QList<FileUrl>();
        } else if (files != m_order) {
            const QSet<FileUrl> before(m_order.cbegin(), m_order.cend());
            m_arriving.clear();
            for (const FileUrl &file : files) {
                if (!before.contains(file))
                    m_arriving.append(file);
            }
        }
        if (epochChanged) {
            m_seen = true;
            m_epochTime = m_deck->sphereEpochTime();
            // Puts the epoch on the pond's clock: at an age of 2 and a clock of 10 it lies at 8,
            // so sinceEpoch gives 2. startKoi is handed sinceEpoch and must come after.
            m_epochAt = m_clock.now() - age;
            m_clock.startKoi(sinceEpoch());
        }
        // Only a new look: the files that have left the pond stay gone rather than leaving again.
        const bool sameFiles = !epochChanged && files == m_order;
        m_shownDeparted = sameFiles ? m_shownDeparted : QSet<FileUrl>();
        // Replaces m_order, so the comparisons with the old list have to come before it.
        rebuildTiles(m_shownDeparted);
        if (lookChanged)
            m_built = {};
        m_shownUnread = QSet<FileUrl>(files.cbegin(), files.cend());
        for (Tile &each : m_tiles)
            each.dim = PondMotion::unreadOpacity;
    }
    build();
    for (auto each = m_tiles.begin(); each != m_tiles.end(); ++each) {
        if (!each->gone)
            each->dim = unread.contains(each.key()) ? PondMotion::unreadOpacity : 1;
    }
    // Only departures not shown before start a fade. After a new epoch m_shownDeparted is empty,
    // so files that had departed by then are built and leave at once.
    for (const FileUrl &file : departed) {
        const auto found = m_tiles.find(file);
        if (!m_shownDeparted.contains(file) && found != m_tiles.end() && !found->gone)
            leave(*found);
    }
    m_shownUnread = unread;
    m_shownDeparted = departed;
    const double spread = m_deck->looseness() * 0.3 + 1;
    // The change starts from the scale on screen, which may be midway through the last change, so
    // nothing jumps. A looseness of 0.5 gives 1.15, one of 1 gives 1.3.
    if (std::abs(spread - m_spread) > 0.001) {
        const double shown = m_tilesLayer->scale();
        m_spreadFrom = shown;
        m_spread = spread;
        m_spreadAt = m_source->now();
    }
    // Has to come before flyIn and setPace: while the clock stands flyIn drops the arrivals and
    // setPace does nothing.
    m_clock.run(m_running && m_moving);
    flyIn();
    const int hour = m_hour.value_or(QTime::currentTime().hour());
    m_clock.setPace(PondMotion::koiPace(int(departed.size()), int(files.size()), hour));
    applyPose();
    refreshTicker();
}

void PondView::rebuildTiles(const QSet<FileUrl> &left)
{
    // Marks pictures still loading for the old tiles as stale; loadPicture compares the number
    // when its picture comes.
    ++m_generation;
    for (const Tile &each : std::as_const(m_tiles))
        delete each.item;
    m_tiles.clear();
    m_order = m_deck->sphereFiles();
    Thumbnails &thumbnails = Thumbnails::shared();
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        // A skipped file still uses up its index, so the others keep their slot and tilt.
        if (left.contains(m_order[i]))
            continue;
        Tile made;
        made.index = int(i);
        made.item = new QQuickItem(m_tilesLayer);
        made.item->setTransformOrigin(Center);
        made.picture = new PictureItem(made.item);
        made.picture->setTransformOrigin(Center);
        made.picture->setRotation(PondLayout::tilt(int(i)));
        const QImage cached = thumbnails.cachedTile(m_order[i], m_dark);
        if (!cached.isNull())
            made.picture->setPicture(cached);
        else
            loadPicture(m_order[i], m_dark);
        m_tiles.insert(m_order[i], made);
    }
}

// Takes the file by value, since the coroutine can go on after the caller's list has changed.
QCoro::Task<> PondView::loadPicture(FileUrl file, bool dark)
{
    const QPointer<PondView> self(this);
    const quint64 generation = m_generation;
    const QImage picture = co_await Thumbnails::shared().tile(file, dark);
    // The view may have gone during the wait, so self is tested first: reading m_generation
    // already needs a living view.
    if (!self || m_generation != generation || picture.isNull())
        co_return;
    const auto found = m_tiles.find(file);
    if (found == m_tiles.end())
        co_return;
    found->picture->setPicture(picture);
    // Starts the fade-in on m_source's time. The ticker is asked again because it may have stopped
    // while the pond rested.
    found->pictureAt = m_source->now();
    refreshTicker();
}

// Water, glints and koi for this size and look; tiles take their sizes from it too.
void PondView::build()
{
    const QSizeF size = this->size();
    if (size.width() <= 0 || (size == m_built && m_builtDark == m_dark))
        return;
    m_built = size;
    m_builtDark = m_dark;
    m_world->setSize(size);
    m_tilesLayer->setSize(size);
    const PondMotion::Pond shape = pond();
    const double r = shape.radius;
    const bool show = r > 0;
    m_water->setVisible(show);
    for (PictureItem *glint : m_glints)
        glint->setVisible(show);
    for (Koi &koi : m_koi)
        koi.item->setVisible(show);
    if (!show)
        return;
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 2;
    // The water reaches further up from the centre than down: for r = 200 it is 544 by 324, and
    // the glints' area around it 724 by 504. applyPose works out the same rectangle and has to be
    // changed along with this one.
    const QRectF water(shape.centre.x() - 1.36 * r, shape.centre.y() - 0.86 * r, 2.72 * r, 1.62 * r);
    m_water->setPosition(water.topLeft());
    m_water->setSize(water.size());
    m_water->setPicture(PondArt::water(water.size(), scale, m_dark));
    const QRectF glint = water.adjusted(-90, -90, 90, 90);
    for (int g = 0; g < 2; ++g) {
        const ScenePicture::Tile painted = glintPicture(glint.size(), m_dark, g == 1);
        // Where the trimmed part sits in the whole glint; applyPose adds it each time, or the
        // picture would slip towards the top left.
        m_glintParts[size_t(g)] = painted.rect;
        m_glints[size_t(g)]->setPosition(glint.topLeft() + painted.rect.topLeft());
        m_glints[size_t(g)]->setSize(painted.rect.size());
        m_glints[size_t(g)]->setPicture(painted.picture);
        m_glints[size_t(g)]->setOpacity((g == 0 ? 0.9 : 0.6) * (m_dark ? 0.1 : 0.62));
    }
    const QImage shadow = koiShadow(m_dark);
    for (int k = 0; k < 2; ++k) {
        Koi &koi = m_koi[size_t(k)];
        qDeleteAll(koi.item->childItems());
        koi.frames.clear();
        koi.item->setOpacity(m_dark ? 0.72 : 0.82);
        auto *under = new PictureItem(koi.item);
        under->setSize(koiSize);
        under->setPosition(QPointF(3, 5));
        under->setPicture(shadow);
        const auto look = k == 0 ? PondArt::KoiLook::ogon : PondArt::KoiLook::yamabuki;
        for (const QImage &frame : PondArt::koiFrames(look, m_dark, 16)) {
            auto *picture = new PictureItem(koi.item);
            // 54 × 24 points fitted into 64 × 28 keeping its shape.
            const double fit = std::min(koiSize.width() / 54, koiSize.height() / 24);
            // The smaller factor, 28 / 24, wins over 64 / 54: a frame becomes 63 by 28, half a
            // point in from the left.
            picture->setSize(QSizeF(54 * fit, 24 * fit));
            picture->setPosition(QPointF((koiSize.width() - 54 * fit) / 2, (koiSize.height() - 24 * fit) / 2));
            picture->setPicture(frame);
            picture->setVisible(koi.frames.isEmpty());
            koi.frames.append(picture);
        }
    }
    const double side = 1.28 * PondLayout::baseSize(int(m_order.size()), r);
    for (Tile &each : m_tiles) {
        each.item->setSize(QSizeF(side, side));
        each.picture->setSize(QSizeF(side, side));
    }
}

// The waiting files fly in (or fade in) now, while the clock runs; while it stands they simply show.
void PondView::flyIn()
{
    // Without a size the list is kept for a later call. Past this point it is emptied even when
    // the clock stands, so those files do not fly in once it runs again.
    if (pond().radius <= 0 || m_arriving.isEmpty())
        return;
    const QList<FileUrl> arriving = std::exchange(m_arriving, {});
    if (!m_clock.running())
        return;
    const double now = m_clock.now();
    for (qsizetype q = 0; q < arriving.size(); ++q) {
        const auto found = m_tiles.find(arriving[q]);
        if (found == m_tiles.end())
            continue;
        found->arrival = PondMotion::arrival(int(q), int(arriving.size()), m_moving);
        found->arrivalPosition = int(q);
        found->arrivalAt = now + found->arrival->after;
    }
    if (m_moving)
        m_greetAt = now + 0.3;
}

void PondView::leave(Tile &tile)
{
    tile.gone = true;
    // On m_source's time, so a tile also fades while the pond rests. The fade starts from the
    // opacity shown: an unread tile at 0.45 is at 0.225 after 0.06 s.
    tile.goneAt = m_source->now();
    tile.fadeFrom = tile.picture->opacity();
}

void PondView::refreshTicker()
{
    // A resting pond still needs frames until the spread, the leaving tiles and the fresh pictures
    // are done; the small margin absorbs rounding in the scale.
    bool busy = m_clock.running() || std::abs(m_tilesLayer->scale() - m_spread) > 1e-9;
    for (const Tile &each : std::as_const(m_tiles))
        busy = busy || each.gone || each.pictureAt.has_value();
    if (busy && window() && isVisible())
        m_ticker->start();
    else
        m_ticker->stop();
}

void PondView::applyPose()
{
    const PondMotion::Pond shape = pond();
    if (shape.radius <= 0)
        return;
    // `real` runs on while the pond rests, `now` stands with it, and `t` is `now` counted from the
    // epoch. Mixing them up would freeze a fade or move a resting pond.
    const double real = m_source->now();
    const double t = sinceEpoch();
    const double now = m_clock.now();
    const int count = int(m_order.size());
    const double base = PondLayout::baseSize(count, shape.radius);
    const double side = 1.28 * base;
    const double spreadShare = settle((real - m_spreadAt) / spreadTime);
    m_tilesLayer->setScale(m_spreadFrom + (m_spread - m_spreadFrom) * spreadShare);

    QList<FileUrl> finished;
    for (auto each = m_tiles.begin(); each != m_tiles.end(); ++each) {
        Tile &tile = *each;
        const PondMotion::TilePose pose = PondMotion::orbitPose(tile.index, count, t, shape, m_moving);
        QPointF at = pose.point;
        double opacity = 1;
        double pictureScale = 1;
        if (tile.arrival) {
            const PondMotion::ArrivalPose arriving =
                PondMotion::arrivalPose(tile.arrivalPosition, now - tile.arrivalAt, shape.radius, tile.arrival->flies);
            at += arriving.offset;
            opacity = arriving.opacity;
            pictureScale = arriving.pictureScale;
            // Made only when the ring first shows, so a tile still waiting for its turn has none.
            if (tile.arrival->flies && arriving.rippleOpacity > 0 && !tile.ripple) {
                tile.ripple = new PictureItem(tile.item);
                tile.ripple->setZ(-1);
                tile.ripple->setTransformOrigin(Center);
                tile.ripple->setPicture(ripplePicture(1.5 * base, m_dark));
            }
            if (tile.ripple) {
                const double s = 1.5 * base;
                tile.ripple->setSize(QSizeF(s, 0.56 * s));
                // Centred across the tile and 0.34 of base below its middle: with base 100 the
                // tile is 128 wide and the ring 150 by 84 at (-11, 56).
                tile.ripple->setPosition(QPointF(side / 2 - s / 2, side / 2 - 0.28 * s + 0.34 * base));
                tile.ripple->setScale(arriving.rippleScale);
                tile.ripple->setOpacity(arriving.rippleOpacity);
            }
            if (arriving.done) {
                tile.arrival.reset();
                delete tile.ripple;
                tile.ripple = nullptr;
            }
        }
        tile.item->setSize(QSizeF(side, side));
        tile.item->setPosition(at - QPointF(side / 2, side / 2));
        tile.item->setScale(pose.scale);
        tile.item->setZ(1000 * pose.depth);
        tile.item->setOpacity(opacity);
        tile.picture->setSize(QSizeF(side, side));
        tile.picture->setScale(pictureScale);
        double fade = 1;
        if (tile.pictureAt) {
            fade = std::clamp((real - *tile.pictureAt) / pictureFade, 0.0, 1.0);
            if (fade >= 1)
                tile.pictureAt.reset();
        }
        if (tile.gone) {
            const double left = 1 - (real - tile.goneAt) / PondMotion::leaveFade;
            tile.picture->setOpacity(std::max(left, 0.0) * tile.fadeFrom);
            if (left <= 0)
                finished.append(each.key());
        } else {
            tile.picture->setOpacity(tile.dim * fade);
        }
    }
    // Removed after the loop, since removing inside it would upset the iterator. Deleting the item
    // takes its picture and ripple along.
    for (const FileUrl &file : finished) {
        delete m_tiles.value(file).item;
        m_tiles.remove(file);
    }

    const double greet = now - m_greetAt;
    for (int k = 0; k < 2; ++k) {
        Koi &koi = m_koi[size_t(k)];
        PondMotion::KoiPose pose;
        // For a still pond the time -7 · k cancels the head start that koiPose gives, so each koi
        // rests at the start of its path with heading 0.
        if (m_moving)
            pose = PondMotion::koiPose(k, m_clock.koiTime(), shape);
        else
            pose.point = PondMotion::koiPose(k, -7 * k, shape).point;
        koi.item->setPosition(pose.point - QPointF(koiSize.width() / 2, koiSize.height() / 2));
        koi.item->setRotation(pose.heading);
        // Twice up to 1.16 and back, 0.45 s each way.
        const double swell = greet >= 0 && greet < 1.8 ? std::sin(std::fmod(greet, 0.9) / 0.9 * std::numbers::pi) : 0;
        koi.item->setScale(1 + 0.16 * swell);
        for (qsizetype f = 0; f < koi.frames.size(); ++f)
            koi.frames[f]->setVisible(f == (m_moving ? pose.frame : 0));
    }
    // The glints drift there and back: 11 s and 14.5 s each way.
    const QPointF drift[] = {{60, 22}, {-48, 30}};
    const double spans[] = {11, 14.5};
    const QRectF glint = QRectF(shape.centre.x() - 1.36 * shape.radius, shape.centre.y() - 0.86 * shape.radius,
                                2.72 * shape.radius, 1.62 * shape.radius)
                             .adjusted(-90, -90, 90, 90);
    for (int g = 0; g < 2; ++g) {
        double share = 0;
        if (m_moving) {
            // The swing folds back at 1: after 11 s the first glint is at its far end, (60, 22),
            // and after 5.5 s halfway, at (30, 11).
            const double swing = std::fmod(std::max(now, 0.0), 2 * spans[g]) / spans[g];
            share = settle(swing < 1 ? swing : 2 - swing);
        }
        m_glints[size_t(g)]->setPosition(glint.topLeft() + m_glintParts[size_t(g)].topLeft() + share * drift[g]);
    }
    // While the clock stands, this is what stops the ticker once the last fade or spread is done.
    if (!finished.isEmpty() || !m_clock.running())
        refreshTicker();
}

std::optional<FlightDeck::Spot> PondView::spot(const FileUrl &file) const
{
    const auto found = m_tiles.constFind(file);
    if (found == m_tiles.cend() || found->gone)
        return std::nullopt;
    const QQuickItem *item = found->item;
    // Mapping goes through the tile layer, so the point already has the spread in it, while the
    // size must be multiplied by the layer's scale. The size counts base without the 1.28, which
    // FlightView applies itself: base 50 at scale 1 and a spread of 1.3 gives 65.
    const QPointF centre = item->mapToItem(this, QPointF(item->width() / 2, item->height() / 2));
    const double base = PondLayout::baseSize(int(m_order.size()), pond().radius);
    return FlightDeck::Spot{centre, item->scale() * m_tilesLayer->scale() * base, PondLayout::tilt(found->index),
                            found->picture->picture()};
}

} // namespace pellam
