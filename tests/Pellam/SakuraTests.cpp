// The cherry branch's drawing kit: smoothing, the tapered outline, the nearest limb, stalks, snow and knots, the
// outlines, the vignette's size, and PNGs of the vignette and the bare branch per season in both looks.
#include "GalleryFolder.h"
#include "Look/Sakura.h"
#include "Look/ScenePicture.h"
#include "Look/SeasonVignette.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pellam;

namespace {

qreal between(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF element(const QPainterPath &path, int index)
{
    return path.elementAt(index);
}

// Limb `index` drawn at twice branch scale on a transparent picture.
QImage drawnLimb(int index, Season season, const QList<QPointF> &stalks)
{
    QImage picture(int(2 * Sakura::spaceWidth), int(2 * Sakura::spaceHeight), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    Sakura::drawLimb(index, painter, false, season, stalks);
    return picture;
}

const Season allSeasons[] = {Season::spring, Season::summer, Season::autumn, Season::winter};

// The tiles laid at their rects on a clear picture the size of `picture`, each checked to lie on whole pixels inside
// it.
QImage laidBack(const QImage &picture, const QList<ScenePicture::Tile> &tiles)
{
    const qreal scale = picture.devicePixelRatio();
    QImage laid(picture.size(), QImage::Format_ARGB32_Premultiplied);
    laid.fill(Qt::transparent);
    QPainter painter(&laid);
    for (const ScenePicture::Tile &tile : tiles) {
        const QRect at(QPointF(tile.rect.topLeft() * scale).toPoint(), tile.picture.size());
        EXPECT_TRUE(picture.rect().contains(at));
        EXPECT_NEAR(tile.rect.width() * scale, at.width(), 1e-6);
        QImage pixels = tile.picture;
        pixels.setDevicePixelRatio(1);
        painter.drawImage(at.topLeft(), pixels);
    }
    painter.end();
    laid.setDevicePixelRatio(scale);
    return laid;
}

} // namespace

TEST(SakuraKit, SmoothingKeepsTheEndsAndSamplesTenPerSegment)
{
    const struct
    {
        QList<QPointF> points;
        qsizetype expected;
    } rows[] = {
        {{{0, 0}}, 1},
        {{{0, 0}, {10, 5}}, 11},
        {{{0, 0}, {10, 5}, {20, -4}}, 21},
        {Sakura::limbs()[0].points, 61},
    };
    for (const auto &row : rows) {
        const QList<QPointF> smoothed = Sakura::smooth(row.points);
        ASSERT_EQ(smoothed.size(), row.expected);
        EXPECT_EQ(smoothed.first(), row.points.first());
        EXPECT_EQ(smoothed.last(), row.points.last());
        // Every tenth sample is a given point: the spline passes through them.
        for (qsizetype i = 0; i < row.points.size(); ++i)
            EXPECT_LT(between(smoothed[10 * i], row.points[i]), 1e-9);
    }
}

TEST(SakuraKit, TheMainBoughIsTenWideAtItsRootAndTheTipWidthAtItsEnd)
{
    for (const SakuraLimb &limb : Sakura::limbs()) {
        const QPainterPath outline = Sakura::stroke(limb.points, limb.width, limb.tip);
        const int m = int(Sakura::smooth(limb.points).size());
        // Left points 0 … m−1, then right points m−1 … 0, then the closing line.
        ASSERT_EQ(outline.elementCount(), 2 * m + 1);
        EXPECT_NEAR(between(element(outline, 0), element(outline, 2 * m - 1)), limb.width, 1e-9);
        EXPECT_NEAR(between(element(outline, m - 1), element(outline, m)), limb.tip, 1e-9);
    }
    const QPainterPath bough = Sakura::stroke(Sakura::limbs()[0].points, 10, 1.2);
    EXPECT_NEAR((element(bough, 0) + element(bough, 121)).x() / 2, 590, 1e-9);
    EXPECT_NEAR((element(bough, 0) + element(bough, 121)).y() / 2, -10, 1e-9);
}

TEST(SakuraKit, FindsTheNearestLimbLowerIndexOnATie)
{
    const struct
    {
        QPointF point;
        int expected;
    } rows[] = {
        {{112, 70}, 0}, // on limb 0 and the root of limb 4
        {{92, 114}, 4}, {{356, 6}, 1}, {{216, 102}, 2}, {{130, 32}, 3}, {{590, -10}, 0}, {{300, 60}, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(row.point.x()).arg(row.point.y()).toStdString());
        EXPECT_EQ(Sakura::limb(row.point), row.expected);
    }
}

TEST(SakuraKit, DrawsOnlyStalksFartherThanThreeFromTheirLimb)
{
    const QImage bare = drawnLimb(4, Season::spring, {});
    // (92, 114) is the limb's own tip; (100, 94) a point of it; 2.9 to the side of the root is still on it.
    const struct
    {
        QPointF stalk;
        bool drawn;
    } rows[] = {
        {{92, 114}, false}, {{100, 94}, false}, {{114.9, 70}, false}, {{125, 110}, true}, {{92, 125}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(row.stalk.x()).arg(row.stalk.y()).toStdString());
        EXPECT_EQ(drawnLimb(4, Season::spring, {row.stalk}) != bare, row.drawn);
    }
}

TEST(SakuraKit, SnowLiesOnTheThreeLargestLimbsInWinterOnly)
{
    for (int limb = 0; limb < 5; ++limb) {
        SCOPED_TRACE(limb);
        const bool snowy = drawnLimb(limb, Season::winter, {}) != drawnLimb(limb, Season::autumn, {});
        EXPECT_EQ(snowy, limb <= 2);
        EXPECT_EQ(drawnLimb(limb, Season::spring, {}), drawnLimb(limb, Season::autumn, {}));
    }
    // The knots of the main bough show in every season: the knot at (436, 35) is bark, not background.
    for (const Season season : allSeasons)
        EXPECT_GT(qAlpha(drawnLimb(0, season, {}).pixel(2 * 436, 2 * 35)), 200);
}

TEST(SakuraKit, TheOutlinesHaveTheirShapes)
{
    const QPainterPath crystal = SnowCrystal::path(10);
    int segments = 0;
    for (int i = 0; i < crystal.elementCount(); ++i)
        segments += crystal.elementAt(i).isLineTo() ? 1 : 0;
    EXPECT_EQ(segments, 18);
    EXPECT_NEAR(crystal.boundingRect().right(), 10, 1e-9);
    const QRectF box(10, 20, 30, 40);
    for (const QPainterPath &shape : {SakuraPetal::path(box), GinkgoLeaf::path(box)}) {
        EXPECT_TRUE(shape.contains(QPointF(25, 40)));
        EXPECT_FALSE(shape.contains(QPointF(25, 20 + 0.05 * 40))) << "the notch at the top is open";
    }
    EXPECT_EQ(Leaf::autumn().size(), 4);
    EXPECT_EQ(Leaf::summer().size(), 3);
}

TEST(SakuraKit, SeasonNamesAreExact)
{
    EXPECT_EQ(Season::fromRawValue(u"Autumn"), std::nullopt);
    EXPECT_EQ(Season::fromRawValue(u"autumn"), Season(Season::autumn));
}

// The branch shows its limbs as tiles; laid back at their places they must give the limb pixel for pixel.
TEST(ScenePicture, TilesGiveBackThePictureWithoutItsClearSquares)
{
    const double scale = 1440.0 / Sakura::spaceWidth;
    for (int limb = 0; limb < 5; ++limb) {
        SCOPED_TRACE(limb);
        const QImage picture =
            ScenePicture::render({Sakura::spaceWidth, Sakura::spaceHeight}, scale, [limb](QPainter &painter) {
                Sakura::drawLimb(limb, painter, false, Season::winter, {});
            });
        const QList<ScenePicture::Tile> tiles = ScenePicture::tiles(picture, 64);
        const int all = ((picture.width() + 63) / 64) * ((picture.height() + 63) / 64);
        EXPECT_GT(tiles.size(), 0);
        EXPECT_LT(tiles.size(), all);
        for (const ScenePicture::Tile &tile : tiles)
            EXPECT_LE(tile.picture.width(), 64);
        EXPECT_EQ(laidBack(picture, tiles), picture);
    }
    EXPECT_TRUE(ScenePicture::tiles({}, 64).isEmpty());
    QImage clear(100, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(ScenePicture::tiles(clear, 64).isEmpty());
}

// A glint or a shadow shows only its painted rectangle; laid back at its rect it must give the picture pixel for pixel.
TEST(ScenePicture, TrimmedKeepsOnlyThePaintedRectangle)
{
    const struct
    {
        const char *name;
        qreal scale;
        QRectF paint;
    } cases[] = {
        {"middle, at scale 2", 2, QRectF(30.5, 12.25, 41, 9)},
        {"at scale 1", 1, QRectF(10, 5, 30, 20)},
        {"touching the corner", 2, QRectF(0, 0, 12, 7)},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const QImage picture = ScenePicture::render({100, 40}, each.scale, [&](QPainter &painter) {
            painter.setPen(QPen(Qt::darkRed, 1.5));
            painter.setBrush(QColor(0, 0, 0, 40));
            painter.drawEllipse(each.paint);
        });
        const ScenePicture::Tile kept = ScenePicture::trimmed(picture);
        ASSERT_FALSE(kept.picture.isNull());
        EXPECT_EQ(kept.picture.devicePixelRatio(), each.scale);
        // The pen's antialiased edge may reach a pixel beyond the ellipse's rectangle, never further.
        EXPECT_TRUE(kept.rect.contains(each.paint.adjusted(1, 1, -1, -1)));
        EXPECT_TRUE(each.paint.adjusted(-2, -2, 2, 2).contains(kept.rect));
        EXPECT_EQ(laidBack(picture, {kept}), picture);
    }
    EXPECT_TRUE(ScenePicture::trimmed({}).picture.isNull());
    QImage clear(100, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(ScenePicture::trimmed(clear).picture.isNull());
}

TEST(SeasonVignette, IsNineTenthsOfHalfItsWidthHigh)
{
    for (const qreal width : {200.0, 120.0, 0.0}) {
        SeasonVignette vignette;
        vignette.setWidth(width);
        EXPECT_DOUBLE_EQ(vignette.height(), 0.45 * width);
    }
}

TEST(SakuraGallery, DrawsTheVignetteAndTheBareBranchPerSeasonInBothLooks)
{
    const QDir gallery(test::galleryFolder());
    for (const Season season : allSeasons) {
        for (const bool dark : {false, true}) {
            const QString stem =
                season.rawValue() + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
            const QColor paper = dark ? QColor(0x26, 0x23, 0x1f) : QColor(0xf6, 0xf1, 0xe7);
            QImage vignette(2 * 200, 2 * 90, QImage::Format_ARGB32_Premultiplied);
            vignette.fill(paper);
            QPainter onVignette(&vignette);
            onVignette.scale(2, 2);
            SeasonVignette::draw(onVignette, 200, season, dark);
            onVignette.end();
            EXPECT_TRUE(vignette.save(gallery.filePath(QStringLiteral("vignette-") + stem)));
            QImage branch(2 * 560, 2 * 130, QImage::Format_ARGB32_Premultiplied);
            branch.fill(paper);
            QPainter onBranch(&branch);
            onBranch.setRenderHint(QPainter::Antialiasing);
            onBranch.scale(2, 2);
            for (int limb = 0; limb < 5; ++limb)
                Sakura::drawLimb(limb, onBranch, dark, season, {});
            for (const SakuraBud &bud : Sakura::buds()) {
                onBranch.save();
                onBranch.translate(bud.position);
                Sakura::drawBud(bud.turn, onBranch, dark, season);
                onBranch.restore();
            }
            onBranch.end();
            EXPECT_TRUE(branch.save(gallery.filePath(QStringLiteral("sakura-kit-") + stem)));
        }
    }
}
