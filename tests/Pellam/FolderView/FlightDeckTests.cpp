// The stage's deck as the folder page reads it: how loose the pond is, each card's tally, and where a card's slots
// are, agreeing with the card's own slot count.
#include "Model/CardGeometry.h"
#include "Model/FlightDeck.h"
#include "Model/StageDeck.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both decks keep the pond's counts and the cards' tallies alike.
template <typename Deck> class FlightDeckKinds : public testing::Test
{
};
using Decks = testing::Types<RecordingDeck, StageDeck>;
TYPED_TEST_SUITE(FlightDeckKinds, Decks);

TYPED_TEST(FlightDeckKinds, LoosenessAndEmptinessFollowTheDepartures)
{
    TypeParam deck;
    EXPECT_FALSE(deck.sphereIsEmpty());
    EXPECT_EQ(deck.looseness(), 0);
    EXPECT_FALSE(deck.sphereEpoch().isValid());

    const QList<FileUrl> files{FileUrl::fromPath(u"/srv/a.pdf"_s), FileUrl::fromPath(u"/srv/b.pdf"_s),
                               FileUrl::fromPath(u"/srv/c.pdf"_s), FileUrl::fromPath(u"/srv/d.pdf"_s)};
    QSignalSpy pond(&deck, &FlightDeck::pondChanged);
    deck.reset(files, {});
    EXPECT_TRUE(deck.sphereEpoch().isValid());
    deck.dissolve(files[0]);
    EXPECT_EQ(deck.looseness(), 0.25);
    EXPECT_FALSE(deck.sphereIsEmpty());
    for (const FileUrl &file : files.mid(1))
        deck.dissolve(file);
    EXPECT_EQ(deck.looseness(), 1);
    EXPECT_TRUE(deck.sphereIsEmpty());
    EXPECT_EQ(pond.size(), 5);
}

TYPED_TEST(FlightDeckKinds, TalliesLiveWithTheDeckAndFramesAreReportedOnce)
{
    TypeParam deck;
    CardTally *finance = deck.tally(u"Finance"_s);
    EXPECT_EQ(deck.tally(u"Finance"_s), finance);
    EXPECT_NE(deck.tally(u"Travel"_s), finance);
    finance->takeOff();
    finance->takeOff();
    finance->land();
    EXPECT_EQ(finance->airborne(), 1);
    EXPECT_EQ(finance->landings(), 1);
    finance->land();
    finance->land();
    EXPECT_EQ(finance->airborne(), 0);
    EXPECT_EQ(finance->landings(), 3);

    QSignalSpy frames(&deck, &FlightDeck::framesChanged);
    deck.placeCard(u"Finance"_s, QRectF(10, 20, 200, 80), true);
    deck.placeCard(u"Finance"_s, QRectF(10, 20, 200, 80), true);
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(deck.cardKinds().value(u"Finance"_s), FlightDeck::CardKind::grid);
    deck.setSphereFrame(QRectF(0, 0, 340, 340));
    EXPECT_EQ(frames.size(), 2);
}

TEST(FlightDeckSlots, RowSlotsOnTheLastLineGridSlotsBelowTheHeader)
{
    using CardGeometry::Kind;
    const QRectF card(100, 50, 200, 120);
    const struct
    {
        int n;
        Kind kind;
        QRectF slot;
    } cases[] = {
        {0, Kind::row, QRectF(113, 131, 26, 26)},
        {4, Kind::row, QRectF(237, 131, 26, 26)},
        {0, Kind::grid, QRectF(113, 91, 20, 20)},
        // Seven columns fit 200 points: the eighth file starts the second row.
        {6, Kind::grid, QRectF(257, 91, 20, 20)},
        {7, Kind::grid, QRectF(113, 115, 20, 20)},
    };
    for (const auto &each : cases)
        EXPECT_EQ(FlightDeck::slot(each.n, card, each.kind), each.slot) << each.n;
    // Every slot a row card shows fits inside it.
    const int shown = CardGeometry::shownSlots(Kind::row, card.width(), 40);
    EXPECT_EQ(shown, 5);
    EXPECT_LE(FlightDeck::slot(shown - 1, card, Kind::row).right(), card.right() - CardGeometry::padding);
}

} // namespace
