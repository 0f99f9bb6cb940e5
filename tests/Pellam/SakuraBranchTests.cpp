// The living branch: its pieces per season, the angles of its sway, flutter and gust, its clock that freezes and
// resumes, and the real SakuraBranch in a window: what rebuilds it, when it shivers and that it stands still while
// its window is inactive. PNGs of the branch per season in both looks.
#include "FakeSceneryClock.h"
#include "GalleryFolder.h"
#include "Look/BranchPieces.h"
#include "Look/BranchSway.h"
#include "Look/EnvironmentValues.h"
#include "Look/LayerClock.h"
#include "Look/SakuraBranch.h"

#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Works upward from the pure tables and formulas to the real item: the formulas proven in the
// first tests supply the expected angles in the window tests. The window tests share a fixture
// whose fake clock moves only when a test advances it, so poses and gust times can be compared as
// exact numbers. Each of them calls `open` first, since the item and its window do not exist
// before that. The plugin is imported here by name because a statically linked QML module is
// otherwise not registered, and `import Pellam` would then fail.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// `Season::automatic` is left out: the pieces test expects the same pieces for it as for spring.
const Season allSeasons[] = {Season::spring, Season::summer, Season::autumn, Season::winter};

// Keeps the order of `pieces`, so comparing the result with a row checks the order as well as the
// membership.
QList<int> indexesOf(const QList<BranchPiece> &pieces, BranchPiece::Kind kind)
{
    QList<int> found;
    for (const BranchPiece &piece : pieces) {
        if (piece.kind == kind)
            found.append(piece.index);
    }
    return found;
}

} // namespace

// Autumn skips every third place, 2, 5, 8 and 11, which leaves eight leaves. Buds are numbered
// from 20, apart from the places 0 to 11.
TEST(BranchPieces, EachSeasonHangsItsOwnPieces)
{
    const QList<int> everyPlace{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QList<int> everyBud{20, 21, 22, 23, 24, 25};
    const struct
    {
        Season season;
        QList<int> blossoms;
        QList<int> leaves;
        QList<int> buds;
    } rows[] = {
        {Season::spring, everyPlace, {}, everyBud}, {Season::automatic, everyPlace, {}, everyBud},
        {Season::summer, {}, everyPlace, {}},       {Season::autumn, {}, {0, 1, 3, 4, 6, 7, 9, 10}, {}},
        {Season::winter, {}, {}, everyBud},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.season.rawValue().toStdString());
        const QList<BranchPiece> pieces = BranchPieces::of(row.season);
        EXPECT_EQ(indexesOf(pieces, BranchPiece::blossom), row.blossoms);
        EXPECT_EQ(indexesOf(pieces, BranchPiece::leaves), row.leaves);
        EXPECT_EQ(indexesOf(pieces, BranchPiece::bud), row.buds);
        // Stalks come grouped by limb, so only their sum can be held against the pieces: spring
        // has 12 blossoms and 6 buds and must give 18 stalks.
        qsizetype stalks = 0;
        for (const QList<QPointF> &onLimb : BranchPieces::stalks(row.season))
            stalks += onLimb.size();
        EXPECT_EQ(stalks, pieces.size());
    }
    // Sides and flutters by kind; (112, 100) hangs on limb 4, the blossom at (356, 7) on limb 1.
    const QList<BranchPiece> spring = BranchPieces::of(Season::spring);
    EXPECT_DOUBLE_EQ(spring[0].side, 2.4 * 13);
    EXPECT_EQ(spring[0].limb, 1);
    EXPECT_DOUBLE_EQ(spring.last().side, 18);
    EXPECT_EQ(spring.last().limb, 4);
    EXPECT_DOUBLE_EQ(BranchPieces::of(Season::summer)[0].side, 3.8 * 13);
}

// The rows show that a piece's duration wraps while its offset grows on. Index 3 takes 1.15 + 3 ×
// 0.185 = 1.705, but index 24 only 1.15 + 4 × 0.185 = 1.89, with an offset of 24 × 0.61 = 14.64.
TEST(BranchSway, SwingsTurnEachOnItsRhythm)
{
    const struct
    {
        BranchSway::Swing swing;
        double amplitude;
        double duration;
        double offset;
    } rows[] = {
        {BranchSway::limb(0), 0.0065, 3.7, 0},           {BranchSway::limb(1), 0.030, 2.035, 1.3},
        {BranchSway::limb(2), 0.024, 2.27, 2.6},         {BranchSway::limb(3), 0.030, 2.505, 3.9},
        {BranchSway::limb(4), 0.024, 2.74, 5.2},         {BranchSway::piece(0.07, 0), 0.07, 1.15, 0},
        {BranchSway::piece(0.09, 3), 0.09, 1.705, 1.83}, {BranchSway::piece(0.05, 24), 0.05, 1.89, 14.64},
    };
    for (const auto &row : rows) {
        EXPECT_NEAR(row.swing.amplitude, row.amplitude, 1e-12);
        EXPECT_NEAR(row.swing.duration, row.duration, 1e-12);
        EXPECT_NEAR(row.swing.offset, row.offset, 1e-12);
        // From −a at the start of its cycle to +a one way later, eased: at rest halfway, and back again.
        const double start = 2 * row.duration - row.offset;
        EXPECT_NEAR(BranchSway::angle(row.swing, start), -row.amplitude, 1e-9);
        EXPECT_NEAR(BranchSway::angle(row.swing, start + row.duration / 2), 0, 1e-6);
        EXPECT_NEAR(BranchSway::angle(row.swing, start + row.duration), row.amplitude, 1e-9);
        EXPECT_NEAR(BranchSway::angle(row.swing, start + 1.5 * row.duration), 0, 1e-6);
    }
    // Linear motion would give 0.25 here. The checks above hit only the ends and the middle, which
    // a straight line would pass too.
    EXPECT_NEAR(BranchSway::eased(0.25), 0.129, 0.002) << "slow out of rest";
}

// The rows are turning points given as fractions of the 2.2 seconds a gust lasts. Before it begins
// and after it ends the angle must be zero, so that it can be added to the sway at any time.
TEST(BranchSway, AGustLeansSwingsBackAndSettles)
{
    const struct
    {
        double since;
        double angle;
    } rows[] = {{-0.5, 0}, {0, 0}, {0.22 * 2.2, -0.04}, {0.52 * 2.2, 0.018}, {0.78 * 2.2, -0.006}, {2.2, 0}, {9, 0}};
    for (const auto &row : rows)
        EXPECT_NEAR(BranchSway::gust(row.since), row.angle, 1e-9) << row.since;
}

TEST(LayerClock, FreezesAndGoesOnFromWhereItStood)
{
    test::FakeSceneryClock source;
    LayerClock clock(source);
    source.advance(2);
    EXPECT_DOUBLE_EQ(clock.time(), 2);
    clock.run(false);
    source.advance(5);
    EXPECT_DOUBLE_EQ(clock.time(), 2);
    // Freezing a frozen clock must not take the source's time anew, or it would jump from 2 to 7.
    clock.run(false);
    EXPECT_DOUBLE_EQ(clock.time(), 2);
    clock.run(true);
    EXPECT_DOUBLE_EQ(clock.time(), 2);
    source.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.time(), 2.5);
    // Likewise, starting a running clock must leave the 5 seconds it skipped as they are.
    clock.run(true);
    EXPECT_DOUBLE_EQ(clock.time(), 2.5);
}

namespace {

class BranchWindow : public testing::Test
{
protected:
    // Runs after the last test of the suite, when the fixtures and the items made by the engine
    // are gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    // The windows go while `clock` still exists, because the branch inside `window` follows it.
    ~BranchWindow() override
    {
        other.reset();
        window.reset();
    }

    // `environment` is QML pasted into the root item, such as an attached property. The width may
    // be 0, to show a branch that has no room yet.
    void open(const QString &environment, qreal width = 560)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        window = std::make_unique<QQuickWindow>();
        component.setData(uR"(import QtQuick
import Pellam
Item {
    width: 600; height: 200
    %1
    StudioCanvas { anchors.fill: parent }
    SakuraBranch { objectName: "branch"; width: %2; height: 130; sway: 7 }
})"_s.arg(environment)
                              .arg(width)
                              .toUtf8(),
                          QUrl());
        content = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // `create()` hands the item to the caller. This makes the window its owner, while
        // `setParentItem` below only places it in the scene.
        content->setParent(window.get());
        branch = content->findChild<SakuraBranch *>(u"branch"_s);
        // The fake clock is set before the item joins the window, so that nothing shown there runs
        // on real time.
        branch->setClock(clock);
        content->setParentItem(window->contentItem());
        window->resize(600, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        activate(*window);
    }
    // Activation is only requested from the window system and arrives later, hence the wait.
    // gtest's ASSERT macros need a function that returns void.
    static void activate(QWindow &shown)
    {
        shown.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown, test::patience()));
    }
    // Another window takes the focus: the branch's window turns inactive.
    void deactivate()
    {
        other = std::make_unique<QQuickWindow>();
        other->resize(100, 100);
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get(), test::patience()));
        activate(*other);
        // The new window being active is not enough: the branch reacts to its own window's state,
        // so that is awaited too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isActive(); }, test::patience()));
    }

    test::FakeSceneryClock clock;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickWindow> other;
    // Owned by `window`, as is `branch` below it; both pointers are valid only as long as that
    // window.
    QQuickItem *content = nullptr;
    SakuraBranch *branch = nullptr;
};

} // namespace

// The key joins season, dark look, motion allowed and the width cut to whole points: 400.6 gives
// "springfalsetrue400". Without width nothing is built and the key stays empty. The checks follow
// each change directly, so a rebuild has to happen within the setter.
TEST_F(BranchWindow, BuildsOncePerSeasonLookMotionAndWholeWidth)
{
    open(u""_s, 0);
    EXPECT_EQ(branch->builtKey(), u""_s);
    EXPECT_TRUE(branch->pieces().isEmpty());
    branch->setWidth(400.6);
    EXPECT_EQ(branch->builtKey(), u"springfalsetrue400"_s);
    // The first child stands for the whole build: if it is still the same object, nothing was
    // rebuilt.
    const QQuickItem *canvas = branch->childItems().first();
    branch->setHeight(300);
    branch->setWidth(400.9);
    EXPECT_EQ(branch->childItems().first(), canvas) << "height and part of a point never rebuild";
    test::environmentOf(content)->setAppearance(u"dark"_s);
    EXPECT_EQ(branch->builtKey(), u"springtruetrue400"_s);
    test::environmentOf(content)->setAnimationsOff(true);
    EXPECT_EQ(branch->builtKey(), u"springtruefalse400"_s);
    for (const Season season : allSeasons) {
        test::environmentOf(content)->setSeason(season.rawValue());
        EXPECT_TRUE(branch->builtKey().startsWith(season.rawValue()));
        EXPECT_EQ(branch->pieces().size(), BranchPieces::of(season).size());
    }
}

TEST_F(BranchWindow, ShiversOncePerChangeAfterTheFirstValueAndNeverWhenStill)
{
    open(u""_s);
    branch->setSway(3);
    // The value it was shown with was 7: a change blows.
    ASSERT_EQ(branch->gustBegan(), std::optional(0.0));
    clock.advance(1);
    // The same value again is no change, so the gust keeps its beginning at 0 although the clock
    // stands at 1.
    branch->setSway(3);
    EXPECT_EQ(branch->gustBegan(), std::optional(0.0));
    branch->setSway(4);
    EXPECT_EQ(branch->gustBegan(), std::optional(1.0));
    // Limb 0 leans with the gust on top of its sway.
    clock.advance(0.22 * 2.2);
    const double sway = BranchSway::angle(BranchSway::limb(0), 1 + 0.22 * 2.2);
    // The first angle of the pose is limb 0's. The wait runs the event loop, so that the pose can
    // catch up with the clock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(branch->pose()[0] - (sway - 0.04)) < 1e-6; }, test::patience()));
    test::environmentOf(content)->setAnimationsOff(true);
    clock.advance(1);
    branch->setSway(5);
    // The change from 4 to 5 starts no gust with animations off; the time of the last one stays.
    EXPECT_EQ(branch->gustBegan(), std::optional(1.0));
    for (const double angle : branch->pose())
        EXPECT_EQ(angle, 0) << "no motion at all";
}

TEST_F(BranchWindow, TheFirstValueNeverBlows)
{
    open(u""_s);
    EXPECT_EQ(branch->sway(), 7);
    EXPECT_EQ(branch->gustBegan(), std::nullopt);
}

TEST_F(BranchWindow, AnInactiveWindowHoldsThePoseAndResumesFromIt)
{
    open(u""_s);
    clock.advance(1.7);
    // Pure sway without a gust, which holds because the first value never blows and this test
    // doesn't change it.
    const auto expected = [&](double at) {
        QList<double> angles;
        for (int limb = 0; limb < 5; ++limb)
            angles.append(BranchSway::angle(BranchSway::limb(limb), at));
        return angles;
    };
    // The pose lists the five limbs first; the angles after them are not compared here.
    const auto limbs = [&] { return branch->pose().mid(0, 5); };
    const auto near = [](const QList<double> &a, const QList<double> &b) {
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (std::abs(a[i] - b[i]) > 1e-9)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return near(limbs(), expected(1.7)); }, test::patience()));
    deactivate();
    EXPECT_FALSE(branch->clockRunning());
    clock.advance(5);
    // Gives a pose update that is already waiting the chance to run, so that a branch still moving
    // would show.
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(limbs(), expected(1.7)));
    activate(*window);
    EXPECT_TRUE(branch->clockRunning());
    clock.advance(0.4);
    // 1.7 + 0.4 = 2.1: the 5 seconds spent inactive don't count, otherwise the limbs would stand
    // at 7.1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(limbs(), expected(2.1)); }, test::patience()));
}

TEST_F(BranchWindow, DrawsTheBranchPerSeasonInBothLooks)
{
    // Without motion the pictures don't depend on the moment they are taken.
    open(u"EnvironmentValues.animationsOff: true"_s);
    for (const Season season : allSeasons) {
        test::environmentOf(content)->setSeason(season.rawValue());
        QList<QImage> pictures;
        test::drawInBothLooks(*window, *test::environmentOf(content), u"branch-"_s + season.rawValue(), &pictures);
        ASSERT_EQ(pictures.size(), 2);
        // The bough's root at the top right is drawn: not the window's plain colour.
        for (const QImage &picture : pictures)
            EXPECT_NE(picture.pixel(int(545 * picture.devicePixelRatio()), int(3 * picture.devicePixelRatio())),
                      picture.pixel(5, 190));
    }
}
