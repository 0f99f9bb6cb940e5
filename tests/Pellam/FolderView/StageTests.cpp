// The sorting stage's views: the motions as functions of time, then the pond and the flights drawn by the real items
// offscreen on a clock the test moves.
#include "Look/EnvironmentValues.h"
#include "Look/Thumbnails.h"
#include "Model/StageDeck.h"
#include "Screens/FolderView/Stage/FlightView.h"
#include "Screens/FolderView/Stage/PondMotion.h"
#include "Screens/FolderView/Stage/PondView.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "../FakeSceneryClock.h"
#include "../GalleryFolder.h"
#include "../SharedQuickEngine.h"

#include "Look/PondArt.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a flight whose ends are the caller's and whose sizes, tilt and duration are fixed. Its
// start time stays as constructed, since pose() is handed the progress from 0 to 1 and not a clock
// time.
FlightDeck::Airborne flight(QPointF from, QPointF to)
{
    FlightDeck::Airborne made;
    made.from = from;
    made.to = to;
    made.fromSize = 40;
    made.toSize = 26;
    made.fromTilt = 6;
    made.duration = 0.95;
    return made;
}

TEST(StageMotion, AFlightArcsAboveItsHigherEndAndLeansIntoItsWay)
{
    const auto right = flight({100, 300}, {400, 200});
    // Halfway in time the eased progress is 0.875; the curve's control point is (250, 132).
    const double u = 0.875;
    // 250 lies midway between the ends' x of 100 and 400, and 132 is 68 above the higher end, as y
    // grows downwards.
    const QPointF control(250, 132);
    // The quadratic Bézier curve written out. With u = 0.875 the weights are 0.015625, 0.21875 and
    // 0.765625, which gives the point (362.5, 186.6875).
    const QPointF mid = (1 - u) * (1 - u) * right.from + 2 * u * (1 - u) * control + u * u * right.to;
    const PondMotion::FlightPose half = PondMotion::pose(right, 0.5);
    EXPECT_NEAR(half.point.x(), mid.x(), 1e-9);
    EXPECT_NEAR(half.point.y(), mid.y(), 1e-9);
    // Both flights start at a tilt of +6, so a value beyond 10 on the way right and below -10 on
    // the way left shows that the lean takes its sign from the direction.
    EXPECT_GT(half.tilt, 10);
    EXPECT_LT(PondMotion::pose(flight({400, 200}, {100, 300}), 0.5).tilt, -10);
    // Largest a third of the way, swollen by a quarter.
    EXPECT_NEAR(PondMotion::pose(right, 0.3125).size, 1.25 * (40 + (1 - std::pow(0.6875, 3)) * (26 - 40)), 1e-9);

    // The ends must be met exactly, or a tile would jump when it leaves the pond or lands on its
    // card. The tilt is back to 0 on landing, whatever it began with.
    const PondMotion::FlightPose end = PondMotion::pose(right, 1);
    EXPECT_EQ(end.point, right.to);
    EXPECT_DOUBLE_EQ(end.size, 26);
    EXPECT_NEAR(end.tilt, 0, 1e-12);
    EXPECT_EQ(PondMotion::pose(right, 0).point, right.from);
    EXPECT_DOUBLE_EQ(PondMotion::pose(right, 0).tilt, 6);

    // The sampled path goes through every sample and stays near the arc between them.
    const PondMotion::FlightPath path(right);
    // k / 32 is exact in binary, so each of these 33 times falls right on a sample, where the path
    // has to equal the curve.
    for (int k = 0; k <= 32; ++k) {
        const double t = k / 32.0;
        EXPECT_NEAR(path.at(t).point.x(), PondMotion::pose(right, t).point.x(), 1e-9);
        EXPECT_NEAR(path.at(t).point.y(), PondMotion::pose(right, t).point.y(), 1e-9);
    }
    // None of these times is a multiple of 1/32, so each one tests the path between two samples,
    // where it may stray by less than 5 points.
    for (double t = 0.01; t < 1; t += 0.05) {
        const QPointF gap = path.at(t).point - PondMotion::pose(right, t).point;
        EXPECT_LT(std::hypot(gap.x(), gap.y()), 5) << t;
    }
}

TEST(StageMotion, AtMostFiftySixTilesFlyInAndTheRestFadeInAfterThem)
{
    // Tile 55 is the last to fly and begins at 0.022 × 55 = 1.21 s. The 44 tiles after it share
    // one later start, 1.332 s, so a large folder doesn't lengthen the arrival.
    for (int q = 0; q < 100; ++q) {
        const PondMotion::Arrival arriving = PondMotion::arrival(q, 100, true);
        EXPECT_EQ(arriving.flies, q < 56) << q;
        EXPECT_NEAR(arriving.after, q < 56 ? 0.022 * q : 1.332, 1e-9) << q;
    }
    // The gap between tiles depends on their number: with 10 tiles it is 0.05 s, so tile 3 begins
    // at 0.15 s, while with 100 it is 0.022 s.
    EXPECT_DOUBLE_EQ(PondMotion::arrival(3, 10, true).after, 0.15);
    EXPECT_FALSE(PondMotion::arrival(0, 10, false).flies);

    // A flying tile waits outside the pond, sweeps in, and its ripple spreads once it nearly lands.
    const PondMotion::ArrivalPose before = PondMotion::arrivalPose(2, -0.1, 100, true);
    // A negative age means the tile's turn hasn't come. It must be invisible then, as it already
    // has a place well away from its own.
    EXPECT_EQ(before.opacity, 0);
    EXPECT_GT(std::hypot(before.offset.x(), before.offset.y()), 200);
    EXPECT_EQ(before.pictureScale, 0.5);
    EXPECT_EQ(PondMotion::arrivalPose(2, 0.5, 100, true).rippleOpacity, 0);
    EXPECT_GT(PondMotion::arrivalPose(2, 0.9, 100, true).rippleOpacity, 0.3);
    const PondMotion::ArrivalPose landed = PondMotion::arrivalPose(2, 0.95, 100, true);
    EXPECT_LT(std::hypot(landed.offset.x(), landed.offset.y()), 1e-6);
    // Landing and being done are two moments: at 0.95 s the tile is in place, but done turns true
    // later, by 1.7 s, which leaves the ripple time to spread.
    EXPECT_FALSE(landed.done);
    EXPECT_TRUE(PondMotion::arrivalPose(2, 1.7, 100, true).done);
    // A tile that doesn't fly only fades, and is half there after 0.2 s.
    EXPECT_NEAR(PondMotion::arrivalPose(2, 0.2, 100, false).opacity, 0.5, 1e-9);
}

TEST(StageMotion, TilesCircleOnceEvery48SecondsOnAFlattenedSpiral)
{
    const PondMotion::Pond pond = PondMotion::Pond::of(QRectF(0, 0, 340, 300));
    // The shorter side decides: 0.46 × 300 = 138.
    EXPECT_DOUBLE_EQ(pond.radius, 138);
    EXPECT_DOUBLE_EQ(PondLayout::baseSize(9, 100), 30) << "1.35 / 3 held at 0.3";
    // Small tiles have a lower bound too: 1.35 / √400 of 100 would be 6.75, and 12 is given
    // instead. With 36 tiles neither bound applies: 1.35 / 6 of 100 is 22.5.
    EXPECT_DOUBLE_EQ(PondLayout::baseSize(400, 100), 12);
    EXPECT_NEAR(PondLayout::baseSize(36, 100), 22.5, 1e-9);
    for (int i = 0; i < 12; ++i) {
        const auto start = PondMotion::orbitPose(i, 12, 0, pond, false);
        const auto lap = PondMotion::orbitPose(i, 12, 48, pond, false);
        EXPECT_NEAR(start.point.x(), lap.point.x(), 1e-9);
        // The tile's distance from the centre as a share of the radius. For 12 tiles it runs from
        // √(0.6 / 12.6) ≈ 0.22 to √(11.6 / 12.6) ≈ 0.96, so each centre stays inside the pond.
        const double rho = std::sqrt((i + 0.6) / 12.6);
        const QPointF off = start.point - pond.centre;
        // The equation of an ellipse 0.56 times as high as it is wide. It holds at any angle, so
        // the test needn't know where on its ring a tile starts.
        EXPECT_NEAR(std::pow(off.x() / (rho * 138), 2) + std::pow(off.y() / (rho * 138 * 0.56), 2), 1, 1e-9);
        EXPECT_GE(start.scale, 0.78);
        EXPECT_LE(start.scale, 1.12);
        EXPECT_LT(std::abs(PondLayout::tilt(i)), 10);
    }
    // Moving, a quarter of the period turns each tile a quarter round (give or take its bob).
    const auto moved = PondMotion::orbitPose(0, 12, 12, pond, true);
    // Both poses are for the same second and differ only in the last argument, so the gap between
    // them comes from the motion alone.
    const auto still = PondMotion::orbitPose(0, 12, 12, pond, false);
    EXPECT_GT(std::hypot(moved.point.x() - still.point.x(), moved.point.y() - still.point.y()), 5);
}

TEST(StageMotion, TheKoiHurryWhileFilesLeaveAndSlowDownAtNight)
{
    // The koi hurry only while some files have left and some remain: 3 of 10 gives 2.4, but 10 of
    // 10 gives 1. Night is slow at 23 and at 5, while 22 and 6 are day. The last case shows that
    // hurrying wins over the night.
    const struct
    {
        int departed, files, hour;
        double pace;
    } cases[] = {{3, 10, 12, 2.4}, {0, 10, 12, 1},   {10, 10, 12, 1}, {0, 0, 6, 1},
                 {0, 10, 22, 1},   {0, 10, 23, 0.5}, {0, 10, 5, 0.5}, {4, 10, 2, 2.4}};
    for (const auto &each : cases)
        EXPECT_EQ(PondMotion::koiPace(each.departed, each.files, each.hour), each.pace) << each.hour;

    const PondMotion::Pond pond = PondMotion::Pond::of(QRectF(0, 0, 300, 300));
    // Koi 0 laps in 30 s, koi 1 in 38 s; each tail frame shows for 1/16 of its swing.
    for (const int koi : {0, 1}) {
        const double lap = koi == 0 ? 30 : 38;
        EXPECT_NEAR(PondMotion::koiPose(koi, 3, pond).point.x(), PondMotion::koiPose(koi, 3 + lap, pond).point.x(),
                    1e-6);
    }
    EXPECT_EQ(PondMotion::koiPose(0, 0, pond).frame, 0);
    // A frame lasts 1.15 / 16 ≈ 0.072 s. The time asked for is five and a half frames in, the
    // middle of frame 5, so rounding can't tip it into a neighbour.
    EXPECT_EQ(PondMotion::koiPose(0, 1.15 / 16 * 5.5, pond).frame, 5);
}

TEST(StageMotion, ARingGrowsFromTheTileToItsFullSizeAndFades)
{
    const PondMotion::RingPose first = PondMotion::ringPose(1.5, 0);
    EXPECT_DOUBLE_EQ(first.scale, 0.25);
    EXPECT_DOUBLE_EQ(first.opacity, 0.55);
    EXPECT_DOUBLE_EQ(first.lineWidth, 1.5);
    // The ring is fully transparent when it reaches its full size, so it can be taken away without
    // a visible jump.
    const PondMotion::RingPose last = PondMotion::ringPose(1.5, 1);
    EXPECT_DOUBLE_EQ(last.scale, 1);
    EXPECT_DOUBLE_EQ(last.opacity, 0);
}

// The pond and the flight view made by QML over a stage deck, on the test's clock.
class StageViews : public testing::Test
{
protected:
    // The engine serves all the tests of the suite and is let go once, after the last of them,
    // when every fixture has already destroyed its items.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    StageViews()
    {
        // tile() only asks for the pictures; the loop after this one waits until each is in the
        // cache. EXPECT is used because a constructor can't return early from an ASSERT.
        for (int i = 0; i < 12; ++i) {
            files.append(FileUrl::fromPath(folder.write(u"file-%1.txt"_s.arg(i), "words\n")));
            Thumbnails::shared().tile(files.last(), false);
        }
        // Baked tiles show at once, without a fade on the real clock.
        for (const FileUrl &file : std::as_const(files))
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Thumbnails::shared().cachedTile(file, false).isNull(); },
                                        test::patience()));
        // The same rectangle as the PondView gets in open(). The deck's coordinates are those of
        // the whole content, so a point in the pond becomes a deck point by adding (100, 100).
        deck.setSphereFrame(QRectF(100, 100, 340, 340));
        deck.placeCard(u"Finance"_s, QRectF(600, 100, 300, 120), FlightDeck::CardKind::row);
    }
    // The window goes first. setParentItem() gives the content a parent to be drawn in, not an
    // owner, so the content outlives the window and is destroyed by its own pointer.
    ~StageViews() override { window.reset(); }

    // Puts a new window and new views over the deck as it stands, so a test resets and ages the
    // deck before the call. A failed ASSERT in here leaves open() only; the test itself runs on.
    void open(bool moving = true)
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.FolderView.Stage\nItem {\n"
                          "    PondView { objectName: 'pond'; x: 100; y: 100; width: 340; height: 340 }\n"
                          "    FlightView { objectName: 'flights'; anchors.fill: parent }\n"
                          "}",
                          QUrl(u"qrc:/stage-test.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        content.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(content);
        content->setParentItem(window->contentItem());
        content->setSize(QSizeF(1000, 600));
        // Set before the views get their deck, so that they don't take it up under the wrong
        // setting.
        environment()->setAnimationsOff(!moving);
        pond = content->findChild<PondView *>(u"pond"_s);
        flights = content->findChild<FlightView *>(u"flights"_s);
        pond->setClock(clock);
        // Noon, so that the koi's pace doesn't depend on when the tests run.
        pond->setHour(12);
        pond->setDeck(&deck);
        flights->setDeck(&deck);
        window->resize(1000, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    EnvironmentValues *environment() const
    {
        return qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(content.get(), true));
    }
    double opacity(const FileUrl &file) const
    {
        // A tile's own opacity and that of its first child both dim the picture, so what is seen
        // is their product. The file must still have a tile: tile() gives null once it has faded
        // out.
        const QQuickItem *tile = pond->tile(file);
        return tile->opacity() * tile->childItems().first()->opacity();
    }

    // Members are destroyed from the last to the first: the content with its views goes before the
    // deck they were given, and the deck before the clock it points at.
    test::TempFolder folder;
    test::FakeSceneryClock clock;
    StageDeck deck{StageDeck::Services{.reduceMotion = [] { return false; }, .clock = &clock}};
    QList<FileUrl> files;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> content;
    PondView *pond = nullptr;
    FlightView *flights = nullptr;
};

TEST_F(StageViews, AFreshPondFliesItsFilesInOneAfterAnother)
{
    deck.reset(files, {});
    open();
    ASSERT_EQ(pond->tileCount(), 12);
    EXPECT_TRUE(pond->clock().running());
    EXPECT_EQ(opacity(files[0]), 0);
    // Moving the clock is followed by applyPose(), so that the pose is up to date without waiting
    // for a real frame.
    clock.advance(0.2);
    pond->applyPose();
    EXPECT_GT(opacity(files[0]), 0.5) << "the first began at once";
    EXPECT_EQ(opacity(files[11]), 0) << "the last begins 0.55 s in";
    clock.advance(2);
    pond->applyPose();
    for (const FileUrl &file : files)
        EXPECT_DOUBLE_EQ(opacity(file), 1);
}

TEST_F(StageViews, AnOldPondOrAStandingClockShowsItsFilesAtOnce)
{
    deck.reset(files, {});
    // Six seconds are well past the arrival of 12 tiles, the last of which begins at 0.55 s.
    clock.advance(6);
    open();
    pond->applyPose();
    EXPECT_DOUBLE_EQ(opacity(files[3]), 1);

    // A fresh pond while motion is off: nothing flies and nothing waits behind a fade.
    window.reset();
    deck.reset(files, {});
    open(false);
    // The deck's own reduceMotion still answers false here; the animations switched off in the
    // environment are enough to stop the clock.
    EXPECT_FALSE(pond->clock().running());
    pond->applyPose();
    for (const FileUrl &file : files)
        EXPECT_DOUBLE_EQ(opacity(file), 1);
    // Each koi rests where its path begins, and stays there.
    const QPointF rest = pond->koi(0)->position();
    // Swimming, koi 0 would cover a sixth of its 30 s lap in this time.
    clock.advance(5);
    pond->applyPose();
    EXPECT_EQ(pond->koi(0)->position(), rest);
    EXPECT_EQ(pond->koi(0)->rotation(), 0);
}

TEST_F(StageViews, ADepartedTileFadesOutWhereItFloatsAndTheKoiHurry)
{
    deck.reset(files, {});
    clock.advance(6);
    open();
    EXPECT_EQ(pond->koiPace(), 1);
    deck.setUnread({files[1]});
    EXPECT_DOUBLE_EQ(opacity(files[1]), 0.45);
    EXPECT_DOUBLE_EQ(opacity(files[2]), 1);

    const std::optional<FlightDeck::Spot> spot = pond->spot(files[0]);
    ASSERT_TRUE(spot);
    const QQuickItem *tile = pond->tile(files[0]);
    // The spot is the tile's centre in the pond's coordinates, the point a flight later starts
    // from.
    EXPECT_EQ(spot->point, tile->mapToItem(pond, QPointF(tile->width() / 2, tile->height() / 2)));
    EXPECT_NEAR(spot->tilt, PondLayout::tilt(0), 1e-12);

    deck.dissolve(files[0]);
    // The pace and the spot change as soon as the file leaves, while its tile stays to fade: half
    // gone after 0.06 s, removed by 0.13 s.
    EXPECT_EQ(pond->koiPace(), 2.4);
    EXPECT_FALSE(pond->spot(files[0]));
    clock.advance(0.06);
    pond->applyPose();
    EXPECT_NEAR(opacity(files[0]), 0.5, 0.01);
    clock.advance(0.07);
    pond->applyPose();
    EXPECT_EQ(pond->tile(files[0]), nullptr);
    EXPECT_EQ(pond->tileCount(), 11);
}

TEST_F(StageViews, AHiddenPondAsksForNoFrames)
{
    deck.reset(files, {});
    open();
    EXPECT_TRUE(pond->ticking()) << "the koi swim";
    // The pond's parent is hidden, not the pond: an item counts as visible only while its
    // ancestors are.
    content->setVisible(false);
    EXPECT_FALSE(pond->ticking());
    content->setVisible(true);
    EXPECT_TRUE(pond->ticking());
}

TEST_F(StageViews, AFlightIsDrawnAlongItsArcFromWhereTheTileFloated)
{
    deck.reset(files, {});
    clock.advance(6);
    open();
    // Taken before the launch, because a file that has left the pond no longer has a spot.
    const std::optional<FlightDeck::Spot> spot = pond->spot(files[0]);
    deck.launch(files[0], u"Finance"_s);
    deck.launch(files[1], u"Finance"_s);
    clock.advance(0.04);
    ASSERT_EQ(deck.flights().size(), 2);
    EXPECT_EQ(deck.flights()[0].from, spot->point + QPointF(100, 100));
    EXPECT_EQ(flights->shownCount(), 2);
    const auto &first = deck.flights()[0];
    QQuickItem *tile = flights->tile(first.id);
    ASSERT_TRUE(tile);
    clock.advance(0.4);
    flights->applyPose();
    // The view is compared with the sampled path it draws and not with pose(), from which the path
    // may differ by some points between samples.
    const double t = (clock.now() - first.start) / first.duration;
    const PondMotion::FlightPose pose = PondMotion::FlightPath(first).at(t);
    EXPECT_NEAR(tile->x() + tile->width() / 2, pose.point.x(), 1e-6);
    EXPECT_NEAR(tile->rotation(), pose.tilt, 1e-6);
    clock.advance(0.6);
    EXPECT_TRUE(deck.flights().isEmpty());
    EXPECT_EQ(flights->shownCount(), 0);
    // The glints belong to the view: they outlast the deck's flights, whose list is already empty.
    EXPECT_EQ(flights->glintCount(), 2) << "the glints stay half a second";
    clock.advance(0.6);
    flights->applyPose();
    EXPECT_EQ(flights->glintCount(), 0);
}

// The sixteen frames of both koi, light and dark, each row on its own water, in one picture for a reviewer.
TEST(StageKoi, Pictures)
{
    for (const bool dark : {false, true})
        for (const auto look : {PondArt::KoiLook::ogon, PondArt::KoiLook::yamabuki})
            ASSERT_EQ(PondArt::koiFrames(look, dark, 16).size(), 16);
    const QImage sheet = PondArt::koiSheet();
    // Sixteen frames of 128 by 56 in each row, and a row for each of the two koi in light and in
    // dark.
    EXPECT_EQ(sheet.size(), QSize(16 * 128, 4 * 56));
    EXPECT_TRUE(sheet.save(test::galleryFolder() + u"/stage-koi-frames.png"_s));
}

} // namespace
