// The stage's counters and the frames the page's views report.
#include "Model/FlightDeck.h"

#include <algorithm>

namespace pellam {

void CardTally::takeOff(int files)
{
    m_airborne += files;
    emit changed();
}

void CardTally::land(int files)
{
    // Landings count in full even when fewer files were in the air: with 1 airborne, land(3)
    // leaves 0 airborne and adds 3 landings.
    m_airborne = std::max(m_airborne - files, 0);
    m_landings += files;
    emit changed();
}

void CardTally::landAtOnce(int files)
{
    m_landings += files;
    emit changed();
}

void CardTally::clear()
{
    if (m_airborne == 0 && m_landings == 0)
        return;
    m_airborne = 0;
    m_landings = 0;
    emit changed();
}

bool FlightDeck::sphereIsEmpty() const
{
    const auto &files = sphereFiles();
    // std::all_of is true for an empty range, so without this a pond that never held a file would
    // count as emptied.
    if (files.isEmpty())
        return false;
    const auto &gone = departed();
    return std::all_of(files.cbegin(), files.cend(), [&](const FileUrl &file) { return gone.contains(file); });
}

double FlightDeck::looseness() const
{
    const auto &files = sphereFiles();
    if (files.isEmpty())
        return 0;
    // With 1 of 4 files gone this is 0.25. The cap matters because departed() is not checked
    // against sphereFiles() and may be the larger set.
    return std::min(double(departed().size()) / double(files.size()), 1.0);
}

void FlightDeck::setSphereFrame(const QRectF &frame)
{
    if (frame == m_sphereFrame)
        return;
    m_sphereFrame = frame;
    emit framesChanged();
}

void FlightDeck::placeCard(const QString &card, const QRectF &frame, CardKind kind)
{
    // value() gives a default for an unknown card, so without contains() a new card reporting a
    // null frame could pass for unchanged and never be stored.
    if (m_cardFrames.value(card) == frame && m_cardKinds.value(card) == kind && m_cardFrames.contains(card))
        return;
    m_cardFrames.insert(card, frame);
    m_cardKinds.insert(card, kind);
    emit framesChanged();
}

CardTally *FlightDeck::tally(const QString &card)
{
    auto &made = m_tallies[card];
    if (!made)
        made = std::make_unique<CardTally>();
    return made.get();
}

void FlightDeck::startPond(const QDateTime &when)
{
    m_epoch = when;
    // Both forms of the start are set before the signal, so a listener never reads a new epoch
    // with an old clock time.
    m_epochTime = m_clock->now();
    emit pondChanged();
}

void FlightDeck::clearTallies()
{
    for (auto &[card, tally] : m_tallies)
        tally->clear();
}

void FlightDeck::setFlights(QList<Airborne> flights)
{
    m_flights = std::move(flights);
    emit flightsChanged();
}

} // namespace pellam
