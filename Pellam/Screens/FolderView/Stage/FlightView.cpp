// Making a flight's items and posing them.
#include "Screens/FolderView/Stage/FlightView.h"

#include "Look/EnvironmentValues.h"
#include "Look/FrameTicker.h"
#include "Look/Palette.h"
#include "Look/PictureItem.h"
#include "Look/ScenePicture.h"
#include "Look/SceneryClock.h"
#include "Look/SceneryEnvironment.h"
#include "Look/Thumbnails.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellam {
namespace {

// Draws a deck's flights over the page, each as a tile with its shadow, two trailing copies,
// ripple rings and a landing glint. Deck changes reach show, which matches m_flying to the deck's
// list by id and launches the new flights. launch builds the items without placing them, so
// applyPose must follow, at once and then on each tick. Poses are worked out from the clock rather
// than from counted frames, so a late frame still shows the right place. Glints have a list of
// their own and can finish after their flight is dropped.
constexpr int framesPerSecond = 120;
constexpr double glintTime = 0.42;
// Seconds each copy trails the tile: 0.45 s into a flight of 0.9 s the tile is at progress 0.5,
// the copies at 0.469 and 0.438.
constexpr std::array<double, 2> echoDelays{0.028, 0.056};
constexpr std::array<double, 2> echoPeaks{0.22, 0.1};
constexpr std::array<double, 2> ringDelays{0, 0.14};
constexpr std::array<double, 2> ringSpreads{1.5, 1.05};

// An ellipse outline filling `size`, drawn at its full size.
QImage ring(QSizeF size, const QColor &colour, double lineWidth)
{
    return ScenePicture::render(size, 2, [&](QPainter &painter) {
        painter.setPen(QPen(colour, lineWidth));
        const double inset = lineWidth / 2;
        painter.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset));
    });
}

// The tile's soft shadow: a rounded square inset by 0.12 of the side, blurred over about 7 points, centred in a
// picture of whole points with a clear edge of about 8 around it: nothing lies beyond the blur, and a wider clear
// margin would only be blended for nothing, for every flight on every frame.
QImage shadow(double side)
{
    const double body = 0.76 * side;
    const double extent = std::ceil(body) + 16;
    return ScenePicture::render(QSizeF(extent, extent), 1, [&](QPainter &painter) {
        const double margin = (extent - body) / 2;
        const QRectF rect(margin, margin, body, body);
        painter.setPen(Qt::NoPen);
        // Eight nested squares of alpha 32 overlap: the outermost band is covered once, the body
        // eight times, about 0.66 opaque. With a side of 128 the body is 97.28, the picture 114
        // and the margin 8.36, so the widest square, 7 points out, still fits.
        for (int step = 7; step >= 0; --step) {
            painter.setBrush(QColor(0, 0, 0, 32));
            painter.drawRoundedRect(rect.adjusted(-step, -step, step, step), 0.08 * side + step, 0.08 * side + step);
        }
    });
}

double easeOut(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 1 - (1 - x) * (1 - x);
}

} // namespace

FlightView::FlightView(QQuickItem *parent)
    : QQuickItem(parent), m_ticker(new FrameTicker(
                              framesPerSecond, [this] { applyPose(); }, this))
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void FlightView::setDeck(FlightDeck *deck)
{
    if (deck == m_deck)
        return;
    if (m_deck)
        disconnect(m_deck, nullptr, this, nullptr);
    m_deck = deck;
    if (m_deck)
        connect(m_deck, &FlightDeck::flightsChanged, this, &FlightView::show);
    emit deckChanged();
    // Showing at once also drops the old deck's tiles, as the new deck does not list their ids;
    // with no deck the list is empty and all tiles go.
    show();
}

void FlightView::componentComplete()
{
    QQuickItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, &FlightView::relook);
    // Until this is set show returns early, so a deck assigned while QML still fills in properties
    // gets its tiles from the call below, once the environment is known.
    m_complete = true;
    m_shownDark = dark();
    show();
}

// Tiles in the air take the new look's picture where their file has one baked; the others keep theirs.
void FlightView::relook()
{
    const bool nowDark = dark();
    if (nowDark == m_shownDark)
        return;
    m_shownDark = nowDark;
    for (Host &each : m_flying) {
        const QImage picture = Thumbnails::shared().cachedTile(each.flight.url, nowDark);
        if (picture.isNull())
            continue;
        each.tile->setPicture(picture);
        for (PictureItem *echo : each.echoes)
            echo->setPicture(picture);
    }
}

bool FlightView::dark() const
{
    return SceneryEnvironment::dark(m_environment);
}

QQuickItem *FlightView::tile(const QUuid &flight) const
{
    const auto found = m_flying.constFind(flight);
    return found == m_flying.cend() ? nullptr : found->tile;
}

// The deck's flights now: new ones with a baked tile get their items, dropped ones lose theirs.
void FlightView::show()
{
    if (!m_complete)
        return;
    const QList<FlightDeck::Airborne> flights = m_deck ? m_deck->flights() : QList<FlightDeck::Airborne>();
    QSet<QUuid> ids;
    for (const auto &flight : flights)
        ids.insert(flight.id);
    // Erasing gives the next iterator, so the loop steps on only where it kept an entry. Deleting
    // the host takes the tile, shadow, copies and rings with it, as they are its children.
    for (auto each = m_flying.begin(); each != m_flying.end();) {
        if (ids.contains(each.key())) {
            ++each;
            continue;
        }
        delete each->host;
        each = m_flying.erase(each);
    }
    const bool inDark = m_shownDark;
    for (const auto &flight : flights) {
        // A flight without a length is never drawn, because applyPose divides by the duration.
        if (m_flying.contains(flight.id) || flight.duration <= 0)
            continue;
        const QImage baked = Thumbnails::shared().cachedTile(flight.url, inDark);
        const QImage picture = baked.isNull() ? flight.picture : baked;
        if (!picture.isNull())
            launch(flight, picture);
    }
    applyPose();
}

void FlightView::launch(const FlightDeck::Airborne &flight, const QImage &picture)
{
    const QColor accent = Palette::color(u"accent", dark());
    Host made{flight, PondMotion::FlightPath(flight)};
    made.host = new QQuickItem(this);
    made.host->setSize(size());
    // Siblings paint in the order they are made: the rings lie lowest, then the shadow, the two
    // copies and the tile on top.
    for (size_t r = 0; r < 2; ++r) {
        // Wide enough for the ring when fully grown: with fromSize 50 the first is 200 wide, the
        // second 155. ringPose scales them from 0.25 and about 0.32, so both start 50 wide.
        const double w = flight.fromSize * (ringSpreads[r] + 0.5) * 2;
        auto *item = new PictureItem(made.host);
        item->setSize(QSizeF(w, w * 0.56));
        item->setTransformOrigin(Center);
        item->setPicture(ring(item->size(), accent, 1.2));
        item->setOpacity(0);
        made.rings[r] = item;
    }
    // The item is 1.28 times the landing size, and applyPose scales it by the pose's size over the
    // landing size, so it reaches its slot at scale 1.
    const double side = flight.toSize * 1.28;
    made.shadow = new PictureItem(made.host);
    made.shadow->setPicture(shadow(side));
    made.shadow->setSize(made.shadow->picture().deviceIndependentSize());
    made.shadow->setTransformOrigin(Center);
    made.shadow->setOpacity(0);
    for (size_t e = 0; e < 2; ++e) {
        auto *echo = new PictureItem(made.host);
        echo->setSize(QSizeF(side, side));
        echo->setTransformOrigin(Center);
        echo->setPicture(picture);
        echo->setOpacity(0);
        made.echoes[e] = echo;
    }
    made.tile = new PictureItem(made.host);
    made.tile->setSize(QSizeF(side, side));
    made.tile->setTransformOrigin(Center);
    made.tile->setPicture(picture);

    const double r = flight.toSize * 0.8;
    Glint glint;
    // A child of the view rather than of the host, so that deleting the host leaves it.
    glint.item = new QQuickItem(this);
    glint.item->setSize(QSizeF(2 * r, 2 * r));
    glint.item->setPosition(flight.to - QPointF(r, r));
    glint.item->setTransformOrigin(Center);
    glint.item->setOpacity(0);
    glint.begin = flight.start + 0.96 * flight.duration;
    // The glint shines for 0.42 s from its begin: with a flight of 0.9 s that is from 0.864 to
    // 1.284 s after the start, and the item goes at 1.4 s. For every positive duration the removal
    // comes after the shine.
    glint.ends = flight.start + flight.duration + 0.5;
    auto *circle = new PictureItem(glint.item);
    circle->setSize(QSizeF(r, r));
    circle->setPosition(QPointF(r / 2, r / 2));
    circle->setPicture(ring(QSizeF(r, r), accent, 1.2));
    m_glints.append(glint);
    m_flying.insert(flight.id, made);
}

void FlightView::applyPose()
{
    const double now = m_deck ? m_deck->clock().now() : SceneryClock::steady().now();
    for (Host &each : m_flying) {
        const FlightDeck::Airborne &flight = each.flight;
        const double p = flight.duration;
        const double since = now - flight.start;
        const double t = std::clamp(since / p, 0.0, 1.0);
        const auto place = [&](QQuickItem *item, const PondMotion::FlightPose &pose) {
            item->setPosition(pose.point - QPointF(item->width() / 2, item->height() / 2));
            item->setScale(pose.size / std::max(flight.toSize, 1.0));
            item->setRotation(pose.tilt);
        };
        const PondMotion::FlightPose pose = each.path.at(t);
        place(each.tile, pose);
        place(each.shadow, pose);
        each.shadow->setPosition(each.shadow->position() + QPointF(0, 7));
        // Darkest near progress 0.43 and gone from about 0.87 on, shortly before the tile reaches
        // its slot.
        each.shadow->setOpacity(since < p ? std::sin(std::min(1.15 * t, 1.0) * std::numbers::pi) * 0.28 : 0);
        for (size_t e = 0; e < 2; ++e) {
            const double et = std::clamp((since - echoDelays[e]) / p, 0.0, 1.0);
            place(each.echoes[e], each.path.at(et));
            each.echoes[e]->setOpacity(echoPeaks[e] * std::sin(std::min(1.25 * et, 1.0) * std::numbers::pi));
        }
        const double ripple = std::min(0.9 * p, 0.9);
        const double rippleStart = flight.returning ? 0.9 * p : 0;
        const QPointF at = flight.returning ? flight.to : flight.from;
        for (size_t r = 0; r < 2; ++r) {
            const double local = (since - rippleStart - ringDelays[r] * ripple) / ripple;
            PictureItem *item = each.rings[r];
            item->setPosition(at - QPointF(item->width() / 2, item->height() / 2));
            if (local >= 1) {
                item->setOpacity(0);
                continue;
            }
            const PondMotion::RingPose ringAt = PondMotion::ringPose(ringSpreads[r], std::max(local, 0.0));
            item->setScale(ringAt.scale);
            item->setOpacity(ringAt.opacity);
        }
    }
    // Backwards, so that removing a glint does not shift those still to be visited.
    for (qsizetype g = m_glints.size() - 1; g >= 0; --g) {
        Glint &glint = m_glints[g];
        if (now >= glint.ends) {
            delete glint.item;
            m_glints.removeAt(g);
            continue;
        }
        const double local = (now - glint.begin) / glintTime;
        if (local < 0 || local >= 1) {
            glint.item->setOpacity(0);
            continue;
        }
        const double eased = easeOut(local);
        glint.item->setScale(0.6 + eased);
        // Rises to 0.7 within the first fifth of the eased change and falls to 0 over the rest,
        // while the circle grows from 0.6 to 1.6 of its size.
        glint.item->setOpacity(eased < 0.2 ? 0.7 * eased / 0.2 : 0.7 * (1 - eased) / 0.8);
    }
    // Each call settles the ticker by itself, so show only has to call applyPose to get the frames
    // going.
    if (m_flying.isEmpty() && m_glints.isEmpty())
        m_ticker->stop();
    else if (window())
        m_ticker->start();
}

} // namespace pellam
