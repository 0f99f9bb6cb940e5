// The blossom mark: its outline sampled point by point, the per-size cache of petals, the tray pictures, and the
// real Bloom from the QML module painted closed, open, light and dark, with PNGs of it in the gallery.
#include "GalleryFolder.h"
#include "Look/Bloom.h"
#include "Look/PageBloom.h"
#include "Look/Palette.h"
#include "Shell/MenuBarLabel.h"
#include "Shell/PanelWindow.h"

#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QTest>
#include <QtMath>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The point at `distance` from `from` towards `to`.
QPointF towards(QPointF from, QPointF to, qreal distance)
{
    const QPointF step = to - from;
    return from + step * (distance / std::hypot(step.x(), step.y()));
}

QPointF element(QPointF centre, int index, qreal distance)
{
    const qreal angle = qDegreesToRadians(-90.0 + 72.0 * index);
    return centre + distance * QPointF(std::cos(angle), std::sin(angle));
}

// The indexes of the petals that hold the point.
QList<int> holding(const QList<QPainterPath> &petals, QPointF point)
{
    QList<int> found;
    for (int index = 0; index < petals.size(); ++index) {
        if (petals[index].contains(point))
            found.append(index);
    }
    return found;
}

} // namespace

TEST(BlossomGeometry, AtSizeOneHundredTheOutlineIsWhereItBelongs)
{
    const QList<QPainterPath> petals = PageBloom::petalPaths(100, QPointF(0, 0));
    ASSERT_EQ(petals.size(), 5);
    const QPointF centre(50, 52.6);
    const QPointF top(50, 25.6);
    EXPECT_EQ(holding(petals, centre), QList<int>());
    // Petal 0 is the circle of radius 21 around (50, 25.6), the others follow clockwise.
    EXPECT_EQ(holding(petals, top), QList<int>{0});
    EXPECT_EQ(holding(petals, top - QPointF(0, 20.95)), QList<int>{0});
    EXPECT_EQ(holding(petals, top - QPointF(0, 21.05)), QList<int>());
    EXPECT_EQ(holding(petals, top - QPointF(20.95, 0)), QList<int>{0});
    EXPECT_NEAR(petals[0].boundingRect().top(), 4.6, 0.01);
    for (int index = 1; index < 5; ++index)
        EXPECT_EQ(holding(petals, element(centre, index, 27)), QList<int>{index});
}

TEST(BlossomGeometry, GapAndHeartFollowTheSizeAndNeverFallBelowTheFloor)
{
    struct Case
    {
        qreal size;
        qreal gap;
    };
    for (const Case &each : {Case{100, 2.5}, Case{20, 0.6}, Case{30, 0.75}, Case{40, 1.0}}) {
        SCOPED_TRACE(each.size);
        const qreal s = each.size;
        const qreal edge = 0.01 * s;
        const QList<QPainterPath> petals = PageBloom::petalPaths(s, QPointF(0, 0));
        const QPointF centre(0.5 * s, 0.526 * s);
        for (int index = 0; index < 5; ++index) {
            // Petal i ends r + g short of its clockwise neighbour's centre; the neighbour itself ends at r.
            const QPointF mine = element(centre, index, 0.27 * s);
            const QPointF next = element(centre, (index + 1) % 5, 0.27 * s);
            EXPECT_EQ(holding(petals, towards(next, mine, 0.21 * s - edge)), QList<int>{(index + 1) % 5});
            EXPECT_EQ(holding(petals, towards(next, mine, 0.21 * s + edge)), QList<int>());
            EXPECT_EQ(holding(petals, towards(next, mine, 0.21 * s + each.gap - edge)), QList<int>());
            EXPECT_EQ(holding(petals, towards(next, mine, 0.21 * s + each.gap + edge)), QList<int>{index});
            // The heart is hollow to 0.12·s + g.
            const qreal heart = 0.12 * s + each.gap;
            EXPECT_EQ(holding(petals, element(centre, index, heart - edge)), QList<int>());
            EXPECT_EQ(holding(petals, element(centre, index, heart + edge)), QList<int>{index});
        }
    }
}

TEST(BlossomGeometry, StamensAreFiveDotsAroundTheCentre)
{
    const QPainterPath stamens = plumStamens(100, QPointF(10, 20));
    const QPointF centre(60, 72.6);
    EXPECT_FALSE(stamens.contains(centre));
    for (int index = 0; index < 5; ++index) {
        EXPECT_TRUE(stamens.contains(element(centre, index, 7 + 1.75)));
        EXPECT_FALSE(stamens.contains(element(centre, index, 7 + 1.85)));
    }
    // Anchored at the rectangle's top left corner by its smaller side, as the petals are.
    EXPECT_EQ(PlumStamens::path(QRectF(10, 20, 100, 300)), stamens);
    EXPECT_EQ(PlumPetal::path(QRectF(10, 20, 300, 100), 3), PageBloom::petalPaths(100, QPointF(10, 20))[3]);
}

TEST(BlossomCache, SizesOfOneHalfPointShareTheirPetalsScaledAndMoved)
{
    EXPECT_EQ(PageBloom::key(30.2), 60);
    EXPECT_EQ(PageBloom::key(30.24), 60);
    EXPECT_EQ(PageBloom::key(30.3), 61);

    const QList<QPainterPath> moved = PageBloom::petalPaths(30.24, QPointF(7, 3));
    const int held = PageBloom::cachedKeys();
    const QList<QPainterPath> near = PageBloom::petalPaths(30.2, QPointF(0, 0));
    EXPECT_EQ(PageBloom::cachedKeys(), held);
    PageBloom::petalPaths(30.3, QPointF(0, 0));
    EXPECT_EQ(PageBloom::cachedKeys(), held + 1);

    // Built at 30 and scaled by size ÷ 30, then moved to the origin.
    const QList<QPainterPath> atThirty = plumPetals(30, QPointF(0, 0));
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(near[index], QTransform::fromScale(30.2 / 30, 30.2 / 30).map(atThirty[index]));
        QTransform fit = QTransform::fromTranslate(7, 3);
        fit.scale(30.24 / 30, 30.24 / 30);
        EXPECT_EQ(moved[index], fit.map(atThirty[index]));
    }

    // Below a quarter point nothing is drawn.
    const QList<QPainterPath> tiny = PageBloom::petalPaths(0.2, QPointF(1, 1));
    ASSERT_EQ(tiny.size(), 5);
    for (const QPainterPath &petal : tiny)
        EXPECT_TRUE(petal.isEmpty());
}

TEST(BlossomCache, TwoThreadsAskingOneSizeGetEqualPetalsAndOneEntry)
{
    const int before = PageBloom::cachedKeys();
    std::latch start(2);
    QList<QPainterPath> first;
    QList<QPainterPath> second;
    std::thread one([&] {
        start.arrive_and_wait();
        first = PageBloom::petalPaths(77.5, QPointF(0, 0));
    });
    std::thread two([&] {
        start.arrive_and_wait();
        second = PageBloom::petalPaths(77.5, QPointF(0, 0));
    });
    one.join();
    two.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, plumPetals(77.5, QPointF(0, 0)));
    EXPECT_EQ(PageBloom::cachedKeys(), before + 1);
}

TEST(BlossomMenuBar, BlackAndWhitePicturesOfThirtySixPixelsTopPetalUp)
{
    for (const bool white : {false, true}) {
        SCOPED_TRACE(white);
        const QImage &picture = PageBloom::menuBar(white);
        EXPECT_EQ(picture.size(), QSize(36, 36));
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(18, 18));
        const QRgb ink = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        QList<int> rows;
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 36; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    EXPECT_EQ(pixel, ink);
                    rows.append(y);
                }
            }
        }
        ASSERT_FALSE(rows.isEmpty());
        // One petal tip on the middle column at the top; at the bottom two tips with the middle column empty.
        EXPECT_EQ(qAlpha(picture.pixel(18, rows.first())), 255);
        EXPECT_LT(qAlpha(picture.pixel(17, rows.last())), 128);
        EXPECT_LT(qAlpha(picture.pixel(18, rows.last())), 128);
        // The stamens are left out: the heart is empty.
        EXPECT_EQ(qAlpha(picture.pixel(18, 19)), 0);
        // The tray icon is this picture.
        EXPECT_EQ(MenuBarLabel::mark(white).pixmap(QSize(36, 36)).toImage().convertToFormat(picture.format()), picture);
    }
}

namespace {

class BloomTest : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // A Bloom made by the QML module, `size` points a side, in the appearance `appearance`.
    std::unique_ptr<Bloom> make(qreal size, const QString &appearance, bool animationsOff, bool open = false)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(uR"(import Pellam
Bloom {
    size: %1
    open: %4
    EnvironmentValues.appearance: "%2"
    EnvironmentValues.animationsOff: %3
})"_s.arg(size)
                              .arg(appearance, animationsOff ? u"true"_s : u"false"_s, open ? u"true"_s : u"false"_s)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<Bloom> bloom(qobject_cast<Bloom *>(component.create()));
        EXPECT_TRUE(bloom) << component.errorString().toStdString();
        return bloom;
    }

    // What the item paints, at two pixels a point, over `under`.
    static QImage drawn(Bloom &bloom, QColor under = Qt::transparent)
    {
        QImage picture((QSizeF(bloom.width(), bloom.height()) * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        picture.fill(under);
        QPainter painter(&picture);
        bloom.paint(&painter);
        return picture;
    }

    static QRgb at(const QImage &picture, QPointF point) { return picture.pixel((point * 2).toPoint()); }
    static QPointF centreOf(qreal size) { return {0.5 * size, 0.526 * size}; }
};

} // namespace

TEST_F(BloomTest, ClosedIsClearAndStillMotionOpensAtOnce)
{
    const std::unique_ptr<Bloom> bloom = make(64, u"light"_s, true);
    ASSERT_TRUE(bloom);
    EXPECT_EQ(bloom->width(), 64);
    QImage clear(128, 128, QImage::Format_ARGB32_Premultiplied);
    clear.setDevicePixelRatio(2);
    clear.fill(Qt::transparent);
    EXPECT_EQ(drawn(*bloom), clear);
    bloom->setOpen(true);
    const QImage open = drawn(*bloom);
    for (int index = 0; index < 5; ++index)
        EXPECT_GT(qAlpha(at(open, element(centreOf(64), index, 0.27 * 64))), 230) << index;
    // Opened before its environment said to stay still: it stands open all the same.
    const std::unique_ptr<Bloom> early = make(64, u"light"_s, true, true);
    ASSERT_TRUE(early);
    EXPECT_EQ(drawn(*early), open);
}

TEST_F(BloomTest, StamensShowFromSizeForty)
{
    for (const qreal size : {39.0, 40.0}) {
        const std::unique_ptr<Bloom> bloom = make(size, u"light"_s, true);
        ASSERT_TRUE(bloom);
        bloom->setOpen(true);
        const QPointF stamen = element(centreOf(size), 0, 0.07 * size);
        EXPECT_EQ(qAlpha(at(drawn(*bloom), stamen)) > 0, size >= Bloom::largeFrom) << size;
    }
}

TEST_F(BloomTest, LightPetalsAreSlightlyClearAndDarkOnesOpaqueAndScreened)
{
    struct Case
    {
        qreal size;
        const char *appearance;
        int lowest;
        int highest;
    };
    // At petal 0's centre the gradient has run 0.2125 of its way from the inner stop to the outer one.
    for (const Case &each : {Case{64, "light", 239, 242}, Case{39, "light", 246, 248}, Case{64, "dark", 255, 255}}) {
        SCOPED_TRACE(each.appearance);
        const std::unique_ptr<Bloom> bloom = make(each.size, QString::fromLatin1(each.appearance), true);
        ASSERT_TRUE(bloom);
        bloom->setOpen(true);
        const QPointF petal = element(centreOf(each.size), 0, 0.27 * each.size);
        const int alpha = qAlpha(at(drawn(*bloom), petal));
        EXPECT_GE(alpha, each.lowest);
        EXPECT_LE(alpha, each.highest);
    }
    // Over mid grey, screen only brightens: the petals' low blue rises above the grey's in the dark.
    for (const bool dark : {false, true}) {
        const std::unique_ptr<Bloom> bloom = make(64, dark ? u"dark"_s : u"light"_s, true);
        ASSERT_TRUE(bloom);
        bloom->setOpen(true);
        const QRgb pixel = at(drawn(*bloom, QColor(128, 128, 128)), element(centreOf(64), 0, 0.27 * 64));
        EXPECT_EQ(qBlue(pixel) >= 128, dark) << qBlue(pixel);
    }
}

TEST_F(BloomTest, WithMotionThePetalsUnfurlFromNothing)
{
    const std::unique_ptr<Bloom> bloom = make(64, u"light"_s, false);
    ASSERT_TRUE(bloom);
    bloom->setOpen(true);
    const QPointF lastPetal = element(centreOf(64), 4, 0.27 * 64);
    const QPointF stamen = element(centreOf(64), 0, 0.07 * 64);
    EXPECT_EQ(qAlpha(at(drawn(*bloom), lastPetal)), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = drawn(*bloom);
            return qAlpha(at(now, lastPetal)) > 230 && qAlpha(at(now, stamen)) > 150;
        },
        test::patience()));
}

TEST_F(BloomTest, GalleryOfTheMarkLightAndDark)
{
    for (const bool dark : {false, true}) {
        for (const qreal size : {24.0, 40.0, 64.0, 128.0}) {
            const std::unique_ptr<Bloom> bloom = make(size, dark ? u"dark"_s : u"light"_s, true);
            ASSERT_TRUE(bloom);
            bloom->setOpen(true);
            const QImage picture = drawn(*bloom, Palette::color(u"canvasTop", dark));
            const QString name = u"bloom-%1-%2.png"_s.arg(size).arg(dark ? u"dark"_s : u"light"_s);
            EXPECT_TRUE(picture.save(QDir(test::galleryFolder()).filePath(name)));
        }
    }
    for (const bool white : {false, true}) {
        const QString name = u"bloom-menubar-%1.png"_s.arg(white ? u"white"_s : u"black"_s);
        EXPECT_TRUE(PageBloom::menuBar(white).save(QDir(test::galleryFolder()).filePath(name)));
    }
}
