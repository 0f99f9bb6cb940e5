// The falling scenery: where its emitter lies and what it emits per season and size, its particle pictures, the
// rebuild key, and the real DriftingPetals drawn on OpenGL after a fixed time of fall into the gallery.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/FallPictures.h"
#include "Look/FallScene.h"
#include "Look/Sakura.h"

#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const Season allSeasons[] = {Season::spring, Season::summer, Season::autumn, Season::winter};

// Pixels drawn in a colour away from grey (the snow's rim is brownish; the flake itself white).
int tinted(const QImage &picture)
{
    int found = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A pixel counts when it isn't fully transparent and its red exceeds its blue by more
            // than 8, so small rounding differences in a grey or white pixel don't count as a
            // tint.
            const QColor colour = QColor::fromRgba(picture.pixel(x, y));
            found += colour.alpha() > 0 && colour.red() - colour.blue() > 8 ? 1 : 0;
        }
    }
    return found;
}

} // namespace

TEST(FallSetup, PetalsAndLeavesLeaveFromALineNearTheTopRight)
{
    // The spring and autumn numbers fit a box 0.44 of the width, at most 560, against the right
    // edge: at width 400 it is 176 wide, its centre is at 400 - 88 = 312, the line is 0.85 * 176 =
    // 149.6 and its y is 0.12 * 176 = 21.12. Width 1273 is just past the limit (0.44 * 1273 =
    // 560.12), so the line stays at 476 there and at 1600. Winter's line is 1.1 times the width,
    // centred 12 above the top.
    const struct
    {
        Season season;
        QSizeF area;
        QPointF position;
        double line;
    } rows[] = {
        {Season::spring, {400, 300}, {312, 21.12}, 149.6},  {Season::autumn, {400, 900}, {312, 21.12}, 149.6},
        {Season::spring, {1200, 800}, {936, 63.36}, 448.8}, {Season::spring, {1273, 800}, {993, 67.2}, 476},
        {Season::autumn, {1600, 800}, {1320, 67.2}, 476},   {Season::winter, {400, 300}, {200, -12}, 440},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.season.rawValue().toStdString() + " " + std::to_string(row.area.width()));
        const FallSetup setup = FallSetup::of(row.season, false, row.area);
        EXPECT_FALSE(setup.surface);
        EXPECT_NEAR(setup.position.x(), row.position.x(), 1e-9);
        EXPECT_NEAR(setup.position.y(), row.position.y(), 1e-9);
        EXPECT_NEAR(setup.size.width(), row.line, 1e-9);
        EXPECT_EQ(setup.size.height(), 1);
    }
    // Summer fills a surface instead of a line: 0.9 of the width by 0.6 of the height, centred
    // across, with its centre at 0.62 * 300 = 186.
    const FallSetup summer = FallSetup::of(Season::summer, true, {400, 300});
    EXPECT_TRUE(summer.surface);
    EXPECT_EQ(summer.position, QPointF(200, 186));
    EXPECT_EQ(summer.size, QSizeF(360, 180));
}

TEST(FallSetup, EachSeasonEmitsItsOwnKinds)
{
    const struct
    {
        Season season;
        bool dark;
        QStringList pictures;
        QList<double> rates;
    } rows[] = {
        {Season::spring, false, {u"petal/pale"_s, u"petal/deep"_s}, {0.07, 0.05}},
        {Season::autumn, false, {u"leaf/0"_s, u"leaf/1"_s, u"leaf/2"_s, u"leaf/3"_s}, {0.035, 0.035, 0.035, 0.035}},
        {Season::winter, true, {u"snow/dark"_s, u"snow/dark"_s}, {0.18, 0.35}},
        {Season::winter, false, {u"snow/light"_s, u"snow/light"_s}, {0.18, 0.35}},
        {Season::summer, true, {u"firefly/dark"_s}, {0.22}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.season.rawValue().toStdString());
        const FallSetup setup = FallSetup::of(row.season, row.dark, {800, 600});
        QStringList pictures;
        QList<double> rates;
        for (const FallCell &cell : setup.cells) {
            pictures.append(cell.picture);
            rates.append(cell.birthRate);
            // An unknown name gives a null picture, so this catches a cell whose name FallPictures
            // can't draw.
            EXPECT_FALSE(FallPictures::squared(cell.picture).isNull()) << cell.picture.toStdString();
        }
        EXPECT_EQ(pictures, row.pictures);
        EXPECT_EQ(rates, row.rates);
        // FallScene sets an upper limit on cells, and a season given more kinds has to stay within
        // it.
        EXPECT_LE(setup.cells.size(), FallScene::mostCells);
    }
    // The remaining values are checked on one leaf only. Its longitude is in radians, a quarter
    // turn plus 0.35: 1.5708 + 0.35 = 1.9208.
    const FallCell leaf = FallSetup::of(Season::autumn, false, {800, 600}).cells.first();
    EXPECT_DOUBLE_EQ(leaf.spin, 0.8);
    EXPECT_DOUBLE_EQ(leaf.spinRange, 1.6);
    EXPECT_DOUBLE_EQ(leaf.longitude, 1.9207963267948966);
    EXPECT_EQ(leaf.acceleration, QPointF(-3, 6));
}

TEST(FallPictures, HaveTheirSizesAndDarkSnowHasNoRim)
{
    // Sizes are in pixels at a ratio of 2, so the 52 by 60 petal is 26 by 30 points. `squared`
    // widens the 44 by 80 leaf to its longer side, 80 by 80.
    const struct
    {
        QImage picture;
        QSize pixels;
    } rows[] = {
        {FallPictures::petal(true), {52, 60}},          {FallPictures::leaf(Leaf::autumn()[0]), {44, 80}},
        {FallPictures::snow(false), {48, 48}},          {FallPictures::firefly(true), {60, 60}},
        {FallPictures::squared(u"leaf/2"_s), {80, 80}},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.picture.size(), row.pixels);
        EXPECT_EQ(row.picture.devicePixelRatio(), 2);
    }
    // The same count is used both ways: exactly none on dark snow, and more than 20 on light snow,
    // which shows that the count does find a rim where there is one.
    EXPECT_EQ(tinted(FallPictures::snow(true)), 0);
    EXPECT_GT(tinted(FallPictures::snow(false)), 20);
    for (const QString &unknown : {u"leaf/4"_s, u"leaf/x"_s, u"snow/grey"_s, u"moss"_s, u""_s})
        EXPECT_TRUE(FallPictures::squared(unknown).isNull()) << unknown.toStdString();
}

TEST(FallScene, RebuildsForSeasonLookAndWholePointSizeHeightIncluded)
{
    FallScene scene;
    // `built` counts real rebuilds; the five expected at the end are the first width, the height
    // 320, summer, automatic and dark.
    int built = 0;
    QObject::connect(&scene, &FallScene::built, [&] { ++built; });
    scene.setHeight(300);
    EXPECT_EQ(scene.key(), u""_s) << "nothing while the width is 0";
    scene.setWidth(400.4);
    EXPECT_EQ(scene.key(), u"springfalse400x300"_s);
    EXPECT_EQ(scene.shape(), u"line"_s);
    // The key cuts the size to whole points but the geometry keeps the fraction: the line is
    // worked out from 400.4, not 400.
    EXPECT_NEAR(scene.area().width(), 0.85 * 0.44 * 400.4, 1e-9);
    // 400.8 also cuts to 400, so the key is unchanged and nothing is rebuilt.
    scene.setWidth(400.8);
    EXPECT_EQ(built, 1);
    scene.setHeight(320);
    EXPECT_EQ(scene.key(), u"springfalse400x320"_s);
    scene.setSeason(u"summer"_s);
    EXPECT_EQ(scene.shape(), u"rectangle"_s);
    // "automatic" gives the same key as spring here, yet it counts as a rebuild because the scene
    // was summer just before.
    scene.setSeason(u"automatic"_s);
    EXPECT_EQ(scene.key(), u"springfalse400x320"_s);
    scene.setDark(true);
    EXPECT_EQ(scene.key(), u"springtrue400x320"_s);
    EXPECT_EQ(built, 5);
    const QVariantMap first = scene.cells().first().toMap();
    EXPECT_EQ(first.value(u"source"_s).toString(), u"image://scenery/petal/pale"_s);
    // The petal's longer side is 30 points, and the factors 2 and 0.5 cancel out, so the expected
    // size is 30.
    EXPECT_DOUBLE_EQ(first.value(u"size"_s).toDouble(), 30 * 2 * 0.5);
    // Angles are radians in the setup and degrees in the cells handed to QML: 0.25 becomes about
    // 14.3.
    EXPECT_DOUBLE_EQ(first.value(u"angleVariation"_s).toDouble(), qRadiansToDegrees(0.25));
}

namespace {

class FallWindow : public testing::Test
{
protected:
    // Runs once after the suite's last test, when the windows, components and items that the tests
    // hold as locals are already gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
};

} // namespace

TEST_F(FallWindow, DrawsTheFallAfterAFixedTimeInEverySeasonAndLook)
{
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData(uR"(import QtQuick
import Pellam
Item {
    width: 720; height: 420
    StudioCanvas { anchors.fill: parent }
    DriftingPetals { objectName: "fall"; anchors.fill: parent; warmUp: 6000 }
})"_s.toUtf8(),
                      QUrl());
    // Declared before each season's content, so the content is destroyed first, also when an
    // ASSERT leaves the test early.
    QQuickWindow window;
    window.resize(720, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::patience()));
    for (const Season season : allSeasons) {
        // Made in an active window, so that the drift starts with its warm-up already fallen.
        std::unique_ptr<QQuickItem> content(
            qobject_cast<QQuickItem *>(component.beginCreate(test::SharedQuickEngine::get().rootContext())));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // This sets only the visual parent; `content` keeps ownership, so each season's items
        // leave the window at the end of its turn. Window and season are both set before
        // completeCreate(), so the item completes with them in place.
        content->setParentItem(window.contentItem());
        test::environmentOf(content.get())->setSeason(season.rawValue());
        component.completeCreate();
        QQuickItem *fall = content->findChild<QQuickItem *>(u"fall"_s);
        // The key begins with the season's raw name, so waiting for it ensures that the scene was
        // built for this season before anything is drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fall->property("key").toString().startsWith(season.rawValue()); },
                                    test::patience()));
        QList<QImage> pictures;
        test::drawInBothLooks(window, *test::environmentOf(content.get()), u"fall-"_s + season.rawValue(), &pictures);
        ASSERT_EQ(pictures.size(), 2);
    }
}
