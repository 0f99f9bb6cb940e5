// The koi mark: trimming the pond's koi once per appearance, the rocking's poses, and the mark drawn by the real Qt
// Quick in the light and dark looks.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/KoiMark.h"
#include "Look/PondArt.h"

#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Dot
{
    QPoint at;
    int alpha;
};

// A clear frame of 40 × 30 pixels with the given pixels in white at their alpha.
QImage frameWith(const QList<Dot> &dots)
{
    QImage frame(40, 30, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    for (const Dot &dot : dots)
        frame.setPixel(dot.at, qRgba(dot.alpha, dot.alpha, dot.alpha, dot.alpha));
    return frame;
}

} // namespace

TEST(KoiTrim, CropsToCountedPixelsWithAMarginHeldInside)
{
    struct Case
    {
        const char *name;
        QList<Dot> dots;
        std::optional<QRect> crop; // in the frame; none: nothing to trim
    };
    const QList<Case> cases = {
        {"two corners", {{{10, 8}, 255}, {{20, 15}, 255}}, QRect(8, 6, 15, 12)},
        {"alpha 24 beyond them counts for nothing",
         {{{10, 8}, 255}, {{20, 15}, 255}, {{30, 25}, 24}},
         QRect(8, 6, 15, 12)},
        {"alpha 25 widens the crop", {{{10, 8}, 255}, {{20, 15}, 255}, {{30, 25}, 25}}, QRect(8, 6, 25, 22)},
        // At the left and top edges the crop starts at 0, and its width and height still count both margins.
        {"pixels at the left and top edges", {{{0, 0}, 255}, {{5, 4}, 255}}, QRect(0, 0, 10, 9)},
        {"past the right and bottom edges it ends there", {{{30, 20}, 255}, {{39, 29}, 255}}, QRect(28, 18, 12, 12)},
        {"no counted pixel", {{{10, 8}, 24}}, std::nullopt},
        {"one column only", {{{10, 8}, 255}, {{10, 20}, 255}}, std::nullopt},
        {"one row only", {{{10, 8}, 255}, {{30, 8}, 255}}, std::nullopt},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const QImage frame = frameWith(each.dots);
        const std::optional<QImage> cut = KoiCut::trim(frame);
        ASSERT_EQ(cut.has_value(), each.crop.has_value());
        if (!cut)
            continue;
        EXPECT_EQ(cut->size(), each.crop->size());
        EXPECT_EQ(cut->convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  frame.copy(*each.crop).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST(KoiTrim, EachAppearanceIsTrimmedOnceAndAnEmptyFrameIsNotKept)
{
    QList<bool> asked;
    bool blank = true;
    KoiCut cut([&](bool dark) {
        asked.append(dark);
        return QList<QImage>{blank ? frameWith({}) : frameWith({{{10, 8}, 255}, {{20, 15}, 255}})};
    });

    // Nothing to trim: the frame as it is, not kept, so the next use looks again.
    EXPECT_EQ(cut.trimmed(false).size(), QSize(40, 30));
    EXPECT_FALSE(cut.holds(false));
    blank = false;
    EXPECT_EQ(cut.trimmed(false).size(), QSize(15, 12));
    EXPECT_TRUE(cut.holds(false));
    EXPECT_EQ(cut.trimmed(false).size(), QSize(15, 12));
    EXPECT_EQ(cut.trimmed(true).size(), QSize(15, 12));
    EXPECT_EQ(cut.trimmed(true).size(), QSize(15, 12));
    EXPECT_EQ(asked, (QList<bool>{false, false, true}));

    KoiCut none([](bool) { return QList<QImage>(); });
    EXPECT_TRUE(none.trimmed(false).isNull());
    EXPECT_FALSE(none.holds(false));
}

TEST(KoiTrim, ThePondsKoiLosesItsClearBorder)
{
    for (const bool dark : {false, true}) {
        const QImage frame = PondArt::koiFrames(PondArt::KoiLook::ogon, dark, 16).value(0);
        ASSERT_FALSE(frame.isNull());
        const QImage cut = KoiCut::shared().trimmed(dark);
        EXPECT_TRUE(KoiCut::shared().holds(dark));
        EXPECT_LT(cut.width(), frame.width());
        EXPECT_LT(cut.height(), frame.height());
        EXPECT_EQ(cut.devicePixelRatio(), frame.devicePixelRatio());
        EXPECT_EQ(KoiCut::shared().trimmed(dark).cacheKey(), cut.cacheKey());
    }
}

TEST(KoiRocking, RestsAtFourDegreesLowAndSwingsToNineHigh)
{
    EXPECT_DOUBLE_EQ(KoiMark::turnAt(0), 4);
    EXPECT_DOUBLE_EQ(KoiMark::dropAt(0), 1.5);
    EXPECT_DOUBLE_EQ(KoiMark::turnAt(1), 9);
    EXPECT_DOUBLE_EQ(KoiMark::dropAt(1), -1.5);
    EXPECT_NEAR(KoiMark::bobAt(0), 0, 1e-9);
    EXPECT_NEAR(KoiMark::bobAt(0.5), 1, 1e-9);
    EXPECT_NEAR(KoiMark::bobAt(1), 0, 1e-9);
    EXPECT_NEAR(KoiMark::bobAt(0.25), 0.5, 1e-9);
}

class KoiMarkView : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    QQuickItem *show(const QString &qml)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(("import QtQuick\nimport Pellam.Look\n" + qml).toUtf8(), QUrl(u"qrc:/koi-test.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
        window->resize(int(item->width()), int(item->height()));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return item;
    }

    std::unique_ptr<QQuickWindow> window;
};

// A swimming mark rocks; one that doesn't swim, or under the application's animations off, rests. Both are drawn in
// the light and dark looks for a reviewer, beside the card's, the folder page's and the sheet's widths.
TEST_F(KoiMarkView, SwimsOnlyWhenAskedAndMotionIsOn)
{
    QQuickItem *root = show(uR"(
Rectangle {
    width: 300
    height: 70
    color: EnvironmentValues.palette.canvasTop
    Row {
        anchors.centerIn: parent
        spacing: 14
        KoiMark { objectName: "swimming"; size: 62; swims: true }
        KoiMark { objectName: "resting"; size: 58 }
        KoiMark { objectName: "still"; size: 72; swims: true; EnvironmentValues.animationsOff: true }
    }
})"_s);
    ASSERT_TRUE(root);
    auto *swimming = test::firstShownNamed(root, u"swimming"_s);
    auto *resting = test::firstShownNamed(root, u"resting"_s);
    auto *still = test::firstShownNamed(root, u"still"_s);
    ASSERT_TRUE(swimming && resting && still);
    EXPECT_EQ(swimming->implicitWidth(), 62 + 12);
    EXPECT_GT(swimming->implicitHeight(), 12);

    ASSERT_TRUE(QTest::qWaitFor([&] { return swimming->property("bob").toReal() > 0.05; }, test::patience()));
    EXPECT_EQ(resting->property("bob").toReal(), 0);
    EXPECT_EQ(still->property("bob").toReal(), 0);

    // The pictures are taken with every mark at rest.
    still->setProperty("swims", false);
    swimming->setProperty("swims", false);
    EXPECT_EQ(swimming->property("bob").toReal(), 0);
    test::drawInBothLooks(*window, *test::environmentOf(root), u"koi-marks"_s);
}
