// Launching, publishing, landing and flying home.
#include "Model/StageDeck.h"

#include "Look/Studio.h"
#include "Model/PondLayout.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellam {
// The base is built before the members, so the clock is read from `services` before the move.
StageDeck::StageDeck(Services services) : FlightDeck(*services.clock), m_services(std::move(services))
{
    if (!m_services.reduceMotion)
        m_services.reduceMotion = [] { return Studio::instance()->reduceMotion(); };
}

StageDeck::StageDeck() : StageDeck(Services{}) {}

void StageDeck::reset(const QList<FileUrl> &files, const QHash<QString, int> &sortedSoFar)
{
    m_sphere = files;
    m_departed.clear();
    // Seeds the next free slot of each group: with 3 files already sorted into a group, its next
    // launches take slots 3 and 4.
    m_reserved = sortedSoFar;
    clearTallies();
    startPond(QDateTime::currentDateTimeUtc());
}

void StageDeck::setUnread(const QSet<FileUrl> &files)
{
    if (files == m_unread)
        return;
    m_unread = files;
    emit pondChanged();
}

void StageDeck::dissolve(const FileUrl &file)
{
    if (m_departed.contains(file))
        return;
    m_departed.insert(file);
    emit pondChanged();
}

bool StageDeck::animated() const
{
    return m_flightTime > 0 && !m_services.reduceMotion();
}

void StageDeck::launch(const FileUrl &file, const QString &group)
{
    // The slot is taken here rather than in `publish`, so files of one batch bound for the same
    // card get different places; a group not seen before starts at 0.
    int &slot = m_reserved[group];
    m_waiting.append({file, group, slot});
    ++slot;
    // One timer serves the whole batch: launches made before it fires only join `m_waiting`.
    if (m_publishing)
        return;
    m_publishing = true;
    clock().after(publishDelay, this, [this] { publish(); });
}

std::pair<QPointF, double> StageDeck::target(const QString &group, int slot) const
{
    const QRectF place = FlightDeck::slot(slot, cardFrames().value(group), cardKinds().value(group, CardKind::row));
    return {place.center(), place.width()};
}

FlightDeck::Spot StageDeck::estimate(int index) const
{
    const QRectF frame = sphereFrame();
    const int count = int(m_sphere.size());
    const double t = clock().now() - sphereEpochTime();
    // Folds the time since the epoch into one turn: half an orbit period gives π, and one and a
    // half periods give π again.
    const double turn = 2 * std::numbers::pi * std::fmod(t, PondLayout::orbitPeriod) / PondLayout::orbitPeriod;
    const double radius = (1 + 0.3 * looseness()) * 0.46 * std::min(frame.width(), frame.height());
    const PondLayout::Place at = PondLayout::place(index, count, turn, frame.center(), radius);
    return {at.point, PondLayout::baseSize(count, radius) * (0.78 + 0.34 * at.depth), PondLayout::tilt(index), {}};
}

// The looseness used for estimates is the one before this batch's departures join.
void StageDeck::publish()
{
    m_publishing = false;
    const double now = clock().now();
    const bool flying = animated();
    QSet<FileUrl> leaving;
    QList<Airborne> made;
    QHash<QString, int> atOnce;
    // The flights are only set after the loop, so the limit below counts these together with the
    // ones in `made`.
    const qsizetype inAir = flights().size();
    for (const Waiting &item : std::as_const(m_waiting)) {
        leaving.insert(item.url);
        const qsizetype index = m_sphere.indexOf(item.url);
        // A file that can't fly is still counted, through `landAtOnce`: when motion is off, it
        // isn't in the pond, the air is full or its card has no frame.
        if (!flying || index < 0 || inAir + made.size() > mostAirborne - 1 || !cardFrames().contains(item.group)) {
            ++atOnce[item.group];
            continue;
        }
        Airborne flight;
        flight.id = QUuid::createUuid();
        flight.url = item.url;
        flight.group = item.group;
        flight.start = now;
        std::optional<Spot> spot = locate() ? locate()(item.url) : std::nullopt;
        // A located point is relative to the sphere's frame; the shift brings it into the
        // coordinates that `estimate` and the card frames use.
        if (spot)
            spot->point += sphereFrame().topLeft();
        else
            spot = estimate(int(index));
        flight.from = spot->point;
        flight.fromSize = spot->size;
        flight.fromTilt = spot->tilt;
        flight.picture = spot->picture;
        std::tie(flight.to, flight.toSize) = target(item.group, item.slot);
        flight.duration = m_flightTime;
        made.append(flight);
    }
    // Emptied before any signal goes out, so a launch made by a listener waits for the next batch
    // instead of being wiped.
    m_waiting.clear();
    // Files already dissolved are in `m_departed`, so a batch of only those emits nothing.
    if (!(leaving - m_departed).isEmpty()) {
        m_departed.unite(leaving);
        emit pondChanged();
    }
    // Counted per group so that each tally hears once per batch: three flights to one card give a
    // single `takeOff(3)`.
    QHash<QString, int> took;
    for (const Airborne &flight : std::as_const(made))
        ++took[flight.group];
    if (!made.isEmpty())
        setFlights(flights() + made);
    for (auto each = took.cbegin(); each != took.cend(); ++each)
        tally(each.key())->takeOff(each.value());
    for (auto each = atOnce.cbegin(); each != atOnce.cend(); ++each)
        tally(each.key())->landAtOnce(each.value());
    if (!made.isEmpty())
        scheduleLandings();
}

void StageDeck::flyHome(const QList<Flight> &items)
{
    const QRectF pond = sphereFrame();
    if (m_flightTime <= 0 || m_services.reduceMotion() || pond.width() <= 0)
        return;
    const double now = clock().now();
    QList<Airborne> made;
    for (qsizetype k = 0; k < items.size() && made.size() < mostHome; ++k) {
        const Flight &item = items[k];
        if (!cardFrames().contains(item.group))
            continue;
        Airborne flight;
        flight.id = QUuid::createUuid();
        flight.url = item.url;
        flight.group = item.group;
        // The stagger follows the position in `items`, so an item skipped for want of a card frame
        // leaves its gap in time.
        flight.start = now + homeStagger * double(k);
        std::tie(flight.from, flight.fromSize) = target(item.group, item.slot);
        // Spreads the ends over 12 distances that repeat: from about 0.16 of the pond's width at k
        // = 0 to 0.3 at k = 11. The square root packs the later ones closer together.
        const double reach = pond.width() * 0.3 * (0.35 + 0.65 * std::sqrt(double(k % 12 + 1) / 12));
        const double angle = double(k) * 2.399963;
        // The vertical reach is flattened to 0.56, so the ends lie within an ellipse.
        flight.to = {pond.center().x() + reach * std::cos(angle), pond.center().y() + reach * std::sin(angle) * 0.56};
        flight.toSize = homeSize;
        flight.duration = homeShare * m_flightTime;
        flight.returning = true;
        made.append(flight);
    }
    if (made.isEmpty())
        return;
    setFlights(flights() + made);
    scheduleLandings();
}

void StageDeck::scheduleLandings()
{
    // At most one chain of ticks runs; flights added meanwhile are picked up by the next tick.
    if (m_landingClock)
        return;
    m_landingClock = true;
    clock().after(landingTick, this, [this] { tick(); });
}

void StageDeck::tick()
{
    const double now = clock().now();
    QList<Airborne> flying;
    QHash<QString, int> landed;
    QString first;
    for (const Airborne &flight : flights()) {
        // A staggered flight home may start in the future; the difference is then negative and the
        // flight stays in the list.
        if (now - flight.start < flight.duration) {
            flying.append(flight);
        } else if (!flight.returning) {
            // One cue per tick however many files land, at the note of the first landed group in
            // flight order. Flights home end without a cue or a tally.
            if (landed.isEmpty())
                first = flight.group;
            ++landed[flight.group];
        }
    }
    // `flying` is a subset of the flights, so equal sizes mean that nothing ended and nobody needs
    // telling.
    if (flying.size() != flights().size()) {
        if (!landed.isEmpty())
            m_services.sounds->play(SoundPlayer::Cue::land, SoundPlayer::note(first));
        setFlights(flying);
        for (auto each = landed.cbegin(); each != landed.cend(); ++each)
            tally(each.key())->land(each.value());
    }
    // Reads the list afresh, since a listener may have added flights during this tick; its
    // `scheduleLandings` returned early, so the chain must go on for them.
    if (flights().isEmpty()) {
        m_landingClock = false;
        return;
    }
    clock().after(landingTick, this, [this] { tick(); });
}

} // namespace pellam
