// The pond's pictures: kept once per key (a missing one too), the caustic net without seams, the koi's spine and
// frames.
#include "Look/PondArt.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PondArtKeeping, EachKeyIsDrawnOnceAndAMissingPictureIsKeptToo)
{
    EXPECT_EQ(PondArt::waterKey(QSizeF(340, 150), 2, false), u"water340x150false2.0"_s);
    EXPECT_EQ(PondArt::waterKey(QSizeF(340.7, 150.2), 1.5, true), u"water340x150true1.5"_s);
    EXPECT_EQ(PondArt::koiKey(PondArt::KoiLook::ogon, false), u"koiogonfalse"_s);

    const QImage first = PondArt::water(QSizeF(340, 150), 2, false);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(680, 300));
    EXPECT_EQ(PondArt::water(QSizeF(340, 150), 2, false).cacheKey(), first.cacheKey());
    EXPECT_NE(PondArt::water(QSizeF(340, 150), 1, false).cacheKey(), first.cacheKey());
    EXPECT_NE(PondArt::water(QSizeF(340, 150), 2, true).cacheKey(), first.cacheKey());
    // The middle of the pond holds water, its corners nothing.
    EXPECT_GT(qAlpha(first.pixel(340, 150)), 200);
    EXPECT_EQ(qAlpha(first.pixel(1, 1)), 0);

    int made = 0;
    const auto maker = [&] {
        ++made;
        return QImage();
    };
    EXPECT_EQ(PondArt::keep<QImage>(PondArt::waterKey(QSizeF(340, 150), 2, false), maker).cacheKey(), first.cacheKey());
    EXPECT_EQ(made, 0);

    // 0.4 × 2 truncates to no pixel: no picture, kept as such.
    EXPECT_TRUE(PondArt::water(QSizeF(0.4, 80), 2, false).isNull());
    EXPECT_TRUE(PondArt::keep<QImage>(PondArt::waterKey(QSizeF(0.4, 80), 2, false), maker).isNull());
    EXPECT_EQ(made, 0);
    // A value of another type under a key is made afresh.
    EXPECT_EQ(PondArt::keep<int>(PondArt::waterKey(QSizeF(0.4, 80), 2, false), [] { return 7; }), 7);
}

TEST(PondArtCaustics, TheTileRepeatsWithoutSeamsAndTheSeedsDiffer)
{
    const QImage tile = PondArt::causticTile(5);
    ASSERT_EQ(tile.size(), QSize(224, 224));
    EXPECT_EQ(tile.bytesPerLine(), 896);
    EXPECT_EQ(tile, PondArt::causticTile(5));
    EXPECT_NE(tile, PondArt::causticTile(11));
    // Opposite edges continue into each other about as smoothly as neighbouring columns inside the tile.
    const auto step = [&](int a, int b, bool columns) {
        double sum = 0;
        for (int i = 0; i < 224; ++i) {
            const QRgb p = columns ? tile.pixel(a, i) : tile.pixel(i, a);
            const QRgb q = columns ? tile.pixel(b, i) : tile.pixel(i, b);
            sum += std::abs(qRed(p) - qRed(q));
        }
        return sum / 224;
    };
    double inside = 0;
    for (int i = 0; i < 223; ++i)
        inside += step(i, i + 1, true) + step(i, i + 1, false);
    inside /= 2 * 223;
    EXPECT_LT(step(223, 0, true), 2.5 * inside + 1);
    EXPECT_LT(step(223, 0, false), 2.5 * inside + 1);
    // Thin bright lines on clear water: white light, premultiplied.
    int lit = 0;
    for (int y = 0; y < 224; ++y) {
        for (int x = 0; x < 224; ++x) {
            const QColor c = tile.pixelColor(x, y);
            lit += c.alpha() > 128;
        }
    }
    EXPECT_GT(lit, 224 * 224 / 50);
    EXPECT_LT(lit, 224 * 224 / 2);

    const QImage dark = PondArt::caustics(QSizeF(520, 330), true, false);
    const QImage light = PondArt::caustics(QSizeF(520, 330), false, false);
    EXPECT_EQ(dark.size(), QSize(520, 330));
    EXPECT_NE(dark.cacheKey(), light.cacheKey());
    EXPECT_EQ(dark, light);
    EXPECT_NE(PondArt::caustics(QSizeF(520, 330), false, true), light);
}

TEST(PondArtKoi, TheHeadHoldsStillWhileTheTailSwings)
{
    EXPECT_DOUBLE_EQ(PondArt::koiSpine(0, 0).y(), 12);
    EXPECT_DOUBLE_EQ(PondArt::koiSpine(0, 0).x(), 47);
    EXPECT_NEAR(PondArt::koiSpine(0, 1).y(), 15.66, 0.01);
    EXPECT_DOUBLE_EQ(PondArt::koiSpine(0, 1).x(), 7);
    EXPECT_DOUBLE_EQ(PondArt::koiSpine(2.5, 0).y(), 12);

    const QImage frame = PondArt::koi(PondArt::KoiLook::ogon, 0, false);
    ASSERT_EQ(frame.size(), QSize(108, 48));
    EXPECT_EQ(frame.devicePixelRatio(), 2);
    // The body along the head's centre line, the ogon's pale gold.
    const QColor head = frame.pixelColor(2 * 40, 2 * 12);
    EXPECT_EQ(head.alpha(), 255);
    EXPECT_GT(head.red(), 200);
    EXPECT_EQ(qAlpha(frame.pixel(2 * 40, 1)), 0);
    EXPECT_EQ(frame, PondArt::koi(PondArt::KoiLook::ogon, 0, false));
    EXPECT_NE(frame, PondArt::koi(PondArt::KoiLook::ogon, 1, false));

    const QList<QImage> frames = PondArt::koiFrames(PondArt::KoiLook::yamabuki, true, 16);
    ASSERT_EQ(frames.size(), 16);
    EXPECT_EQ(frames.first(), PondArt::koi(PondArt::KoiLook::yamabuki, 0, true));
    EXPECT_EQ(PondArt::koiFrames(PondArt::KoiLook::yamabuki, true, 4).size(), 16);
}

} // namespace
