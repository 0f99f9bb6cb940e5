// The stage's own deck on a clock the test moves: batches of launches, the landing clock and its sounds, the most in
// the air, flights home, and where a tile starts when the pond cannot say.
#include "Model/StageDeck.h"

#include "../FakeSceneryClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps each cue and its note in the order they came instead of making a sound, so a test can
// count landings by ear and tell which card each belonged to.
class HeardSounds final : public SoundPlayer
{
public:
    void play(Cue cue, int note) override { played.append({cue, note}); }
    QList<std::pair<Cue, int>> played;
};

// Sixty files in the pond, more than the 48 flights the deck allows at once, and two cards with
// frames: Finance as a row, Images as a grid. Travel is left without a frame on purpose; tests use
// it as the card whose place is unknown.
class Stage : public testing::Test
{
protected:
    Stage()
    {
        for (int i = 0; i < 60; ++i)
            files.append(FileUrl::fromPath(u"/srv/Downloads/file-%1.pdf"_s.arg(i)));
        deck.reset(files, {});
        deck.setSphereFrame(QRectF(100, 200, 300, 300));
        deck.placeCard(u"Finance"_s, QRectF(600, 100, 400, 120), FlightDeck::CardKind::row);
        deck.placeCard(u"Images"_s, QRectF(600, 300, 200, 200), FlightDeck::CardKind::grid);
    }
    // The lambda reads the fixture's flag when it is called, so a test can switch reduced motion
    // after a deck has been built.
    StageDeck::Services services()
    {
        return {.sounds = sounds, .reduceMotion = [this] { return reduced; }, .clock = &clock};
    }

    test::FakeSceneryClock clock;
    std::shared_ptr<HeardSounds> sounds = std::make_shared<HeardSounds>();
    bool reduced = false;
    // Must stay below the clock, the sounds and the flag: members are built in order, and
    // services() reads them here. It also means the deck is destroyed before the clock it points
    // to.
    StageDeck deck{services()};
    QList<FileUrl> files;
};

TEST_F(Stage, LaunchesWithinOnePublishDelayDepartTogether)
{
    QSignalSpy flown(&deck, &FlightDeck::flightsChanged);
    QSignalSpy pond(&deck, &FlightDeck::pondChanged);
    for (int i = 0; i < 10; ++i) {
        deck.launch(files[i], u"Finance"_s);
        clock.advance(0.003);
    }
    // The launches span 27 ms and the clock now stands at 30 ms with nothing in the air. Four more
    // milliseconds bring out the whole batch under a single signal.
    EXPECT_TRUE(deck.flights().isEmpty());
    clock.advance(0.004);
    ASSERT_EQ(flown.size(), 1);
    EXPECT_EQ(pond.size(), 1);
    ASSERT_EQ(deck.flights().size(), 10);
    EXPECT_EQ(deck.departed().size(), 10);
    EXPECT_EQ(deck.tally(u"Finance"_s)->airborne(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto &flight = deck.flights()[i];
        EXPECT_EQ(flight.url, files[i]);
        EXPECT_EQ(flight.to,
                  FlightDeck::slot(i, deck.cardFrames().value(u"Finance"_s), FlightDeck::CardKind::row).center());
        EXPECT_EQ(flight.toSize, 26);
        EXPECT_DOUBLE_EQ(flight.duration, 0.95);
        EXPECT_FALSE(flight.returning);
    }

    // All ten land on one tick: one sound at the card's note, the tally moves once.
    QSignalSpy tally(deck.tally(u"Finance"_s), &CardTally::changed);
    // 0.9 s is short of the 0.95 s flight, so all ten are still up; the next 0.1 s carries them
    // past it together.
    clock.advance(0.9);
    EXPECT_EQ(deck.flights().size(), 10);
    clock.advance(0.1);
    EXPECT_TRUE(deck.flights().isEmpty());
    EXPECT_EQ(tally.size(), 1);
    EXPECT_EQ(deck.tally(u"Finance"_s)->airborne(), 0);
    EXPECT_EQ(deck.tally(u"Finance"_s)->landings(), 10);
    ASSERT_EQ(sounds->played.size(), 1);
    EXPECT_EQ(sounds->played[0], std::pair(SoundPlayer::Cue::land, SoundPlayer::note(u"Finance"_s)));
    // With nothing in the air the deck leaves no wait behind on the clock.
    EXPECT_EQ(clock.pending(), 0);
}

// Launches 0.1 s apart are too far apart to share a batch, so each file departs, and later lands,
// on a tick of its own.
TEST_F(Stage, EachLandingTickPlaysOneCue)
{
    for (int i = 0; i < 10; ++i) {
        deck.launch(files[i], i % 2 ? u"Images"_s : u"Finance"_s);
        clock.advance(0.1);
    }
    // Small steps keep the landings on separate ticks; one long jump could bring several down
    // together and merge their sounds. The 1.5 s in all outlasts the last flight.
    for (int step = 0; step < 15; ++step)
        clock.advance(0.1);
    EXPECT_EQ(sounds->played.size(), 10);
    EXPECT_EQ(sounds->played[1].second, SoundPlayer::note(u"Images"_s));
    EXPECT_EQ(deck.tally(u"Images"_s)->landings(), 5);
    EXPECT_EQ(deck.tally(u"Finance"_s)->landings(), 5);
}

TEST_F(Stage, FilesThatCannotFlyLandAtOnce)
{
    const struct
    {
        const char *why;
        double flightTime;
        bool reduced;
        FileUrl file;
        QString card;
    } cases[] = {
        {"motion off", 0, false, files[0], u"Finance"_s},
        {"reduce motion", 0.95, true, files[0], u"Finance"_s},
        {"no such pond file", 0.95, false, FileUrl::fromPath(u"/srv/elsewhere.pdf"_s), u"Finance"_s},
        {"no card frame", 0.95, false, files[0], u"Travel"_s},
    };
    // A file that gets no flight must still leave the pond and count as landed, or the tallies
    // would fall behind the sort. A new deck for each case keeps the counts apart, while the
    // shared sounds let one check at the end cover all four.
    for (const auto &each : cases) {
        StageDeck own(services());
        own.reset(files, {});
        own.setSphereFrame(QRectF(100, 200, 300, 300));
        own.placeCard(u"Finance"_s, QRectF(600, 100, 400, 120), FlightDeck::CardKind::row);
        own.setFlightTime(each.flightTime);
        reduced = each.reduced;
        own.launch(each.file, each.card);
        clock.advance(0.05);
        EXPECT_TRUE(own.flights().isEmpty()) << each.why;
        EXPECT_TRUE(own.departed().contains(each.file)) << each.why;
        EXPECT_EQ(own.tally(each.card)->landings(), 1) << each.why;
        EXPECT_EQ(own.tally(each.card)->airborne(), 0) << each.why;
    }
    EXPECT_TRUE(sounds->played.isEmpty());
}

TEST_F(Stage, TheFortyNinthFlightLandsAtOnce)
{
    for (int i = 0; i < 48; ++i)
        deck.launch(files[i], u"Images"_s);
    clock.advance(0.04);
    ASSERT_EQ(deck.flights().size(), 48);
    deck.launch(files[48], u"Images"_s);
    clock.advance(0.04);
    EXPECT_EQ(deck.flights().size(), 48);
    // The file over the limit adds to the landings and never to the airborne count, which stays at
    // 48.
    EXPECT_EQ(deck.tally(u"Images"_s)->airborne(), 48);
    EXPECT_EQ(deck.tally(u"Images"_s)->landings(), 1);
    EXPECT_TRUE(deck.departed().contains(files[48]));
}

TEST_F(Stage, FlyingHomeMakesAtMostFortyEightStaggeredFlights)
{
    QList<FlightDeck::Flight> home;
    for (int i = 0; i < 60; ++i)
        home.append({files[i], u"Finance"_s, i});
    home.append({files[0], u"Travel"_s, 0});
    QSignalSpy flown(&deck, &FlightDeck::flightsChanged);
    const double start = clock.now();
    // Flights home skip the publish delay: the signal and the flights are there before the clock
    // moves.
    deck.flyHome(home);
    ASSERT_EQ(flown.size(), 1);
    ASSERT_EQ(deck.flights().size(), 48);
    const QRectF pond = deck.sphereFrame();
    for (int k = 0; k < 48; ++k) {
        const auto &flight = deck.flights()[k];
        EXPECT_NEAR(flight.start, start + 0.035 * k, 1e-9);
        EXPECT_NEAR(flight.duration, 0.85 * 0.95, 1e-12);
        EXPECT_EQ(flight.toSize, 30);
        EXPECT_EQ(flight.fromTilt, 0);
        EXPECT_TRUE(flight.returning);
        // The reach repeats every twelve flights: with a pond 300 wide it grows from about 48 at k
        // = 0 to the full 90 at k = 11, then starts again, so the landing places spread over the
        // middle of the pond.
        const double reach = 300 * 0.3 * (0.35 + 0.65 * std::sqrt((k % 12 + 1) / 12.0));
        // The angle step here has six decimals, unlike the longer one in the pond's layout. At
        // this tolerance the two are not interchangeable: by k = 47 they differ by about a
        // thousandth of a pixel.
        EXPECT_NEAR(flight.to.x(), pond.center().x() + reach * std::cos(k * 2.399963), 1e-9);
        EXPECT_NEAR(flight.to.y(), pond.center().y() + reach * std::sin(k * 2.399963) * 0.56, 1e-9);
    }
    EXPECT_EQ(deck.flights()[3].from,
              FlightDeck::slot(3, deck.cardFrames().value(u"Finance"_s), FlightDeck::CardKind::row).center());

    // Home flights only vanish: no sound, no count, nothing back in the pond.
    clock.advance(3);
    // The last flight starts 47 × 0.035 = 1.645 s in and lasts 0.8075 s, so 3 s outlasts them all.
    EXPECT_TRUE(deck.flights().isEmpty());
    EXPECT_TRUE(sounds->played.isEmpty());
    EXPECT_EQ(deck.tally(u"Finance"_s)->landings(), 0);

    // A card that never told where it is has no slot to leave from.
    deck.flyHome({{files[0], u"Travel"_s, 0}});
    EXPECT_TRUE(deck.flights().isEmpty());
    deck.setFlightTime(0);
    deck.flyHome(home);
    EXPECT_TRUE(deck.flights().isEmpty());
}

TEST_F(Stage, AResetContinuesEachCardAfterItsSortedFiles)
{
    deck.launch(files[0], u"Finance"_s);
    clock.advance(0.04);
    deck.reset(files, {{u"Images"_s, 3}});
    EXPECT_TRUE(deck.departed().isEmpty());
    EXPECT_EQ(deck.tally(u"Finance"_s)->airborne(), 0);
    deck.launch(files[1], u"Images"_s);
    deck.launch(files[2], u"Finance"_s);
    clock.advance(0.04);
    // The reset clears the departed files and the counts but leaves the flight already in the air,
    // which stays first in the list ahead of the two new ones.
    ASSERT_EQ(deck.flights().size(), 3);
    const QRectF images = deck.cardFrames().value(u"Images"_s);
    // Three files already sorted take slots 0 to 2, so the next one goes to slot 3.
    EXPECT_EQ(deck.flights()[1].to, FlightDeck::slot(3, images, FlightDeck::CardKind::grid).center());
    EXPECT_EQ(deck.flights()[1].toSize, 20);
    // The first flight was in the air across the reset: its landing never drives the count below 0.
    clock.advance(1);
    // Only one Finance launch was counted since the reset, yet two flights land: the count goes
    // from 1 to 0 and stops there, while both landings are counted.
    EXPECT_EQ(deck.tally(u"Finance"_s)->airborne(), 0);
    EXPECT_EQ(deck.tally(u"Finance"_s)->landings(), 2);
}

TEST_F(Stage, ATileStartsWhereThePondSaysElseWhereItsLayoutPutsIt)
{
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::red);
    deck.setLocate([&](const FileUrl &file) -> std::optional<FlightDeck::Spot> {
        if (file != files[0])
            return std::nullopt;
        return FlightDeck::Spot{QPointF(40, 50), 33, -4, tile};
    });
    clock.advance(12); // a quarter turn of the pond
    deck.launch(files[0], u"Finance"_s);
    deck.launch(files[5], u"Finance"_s);
    clock.advance(0.04);
    ASSERT_EQ(deck.flights().size(), 2);
    // The spot is relative to the pond's frame: (40, 50) plus its corner at (100, 200).
    EXPECT_EQ(deck.flights()[0].from, QPointF(140, 250));
    EXPECT_EQ(deck.flights()[0].fromSize, 33);
    EXPECT_EQ(deck.flights()[0].fromTilt, -4);
    // The pond's picture goes with the tile: the file has moved, and its picture is no longer found by its old place.
    EXPECT_EQ(deck.flights()[0].picture, tile);
    EXPECT_TRUE(deck.flights()[1].picture.isNull());

    // The turn is taken at 12.04 s, when the batch departs, not at 12 s when the file was
    // launched.
    const double theta = 5 * 2.399963229728653 + 2 * M_PI * 12.04 / 48;
    const double rho = std::sqrt(5.6 / 60.6);
    const double radius = 0.46 * 300;
    const auto &estimated = deck.flights()[1];
    EXPECT_NEAR(estimated.from.x(), 250 + rho * radius * std::cos(theta), 1e-6);
    EXPECT_NEAR(estimated.from.y(), 350 + rho * radius * std::sin(theta) * 0.56, 1e-6);
    // The last factor runs from 0.78 at the back of the pond to 1.12 at the front, following the
    // sine of the tile's angle.
    EXPECT_NEAR(estimated.fromSize, 1.35 / std::sqrt(60.0) * radius * (0.78 + 0.34 * (rho * std::sin(theta) + 1) / 2),
                1e-6);
    // Only the fraction counts, and floor keeps it from 0 up to 1 even for a negative value. It is
    // then spread over -10 to 10 degrees: 0.75 would give 5.
    const double f = std::sin(37 * 12.9898) * 43758.5453;
    EXPECT_NEAR(estimated.fromTilt, (2 * (f - std::floor(f)) - 1) * 10, 1e-9);
}

// The deck goes while one flight is in the air and a second launch still waits to be published.
// The clock outlives it, so a wait left behind would run on a destroyed deck; silence shows that
// the first flight never landed.
TEST_F(Stage, PendingWaitsEndWithTheDeck)
{
    {
        StageDeck gone(services());
        gone.reset(files, {});
        gone.placeCard(u"Finance"_s, QRectF(600, 100, 400, 120), FlightDeck::CardKind::row);
        gone.setSphereFrame(QRectF(100, 200, 300, 300));
        gone.launch(files[0], u"Finance"_s);
        clock.advance(0.04);
        gone.launch(files[1], u"Finance"_s);
    }
    clock.advance(2);
    EXPECT_TRUE(sounds->played.isEmpty());
}

} // namespace
