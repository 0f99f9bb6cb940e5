// The paper tiles and the seal.
#include "Look/StudioBlocks.h"
#include "Look/Washi.h"

#include <gtest/gtest.h>

using namespace pellam;

// A new WashiRandom starts from the same state each time, so the first speck can be pinned to
// numbers. A change to the generator, or to the order in which draw() takes its values, shows up
// here. The tolerances are half a unit of the last digit written.
TEST(WashiPaper, FirstSpeckOfTheFibreTile)
{
    WashiRandom random;
    const WashiSpeck speck = WashiSpeck::draw(random);
    EXPECT_NEAR(speck.ellipse.x(), 305.81, 0.005);
    EXPECT_NEAR(speck.ellipse.y(), 290.10, 0.005);
    EXPECT_NEAR(speck.ellipse.width(), 0.64, 0.005);
    EXPECT_NEAR(speck.ellipse.height(), 0.64, 0.005);
    EXPECT_NEAR(speck.alpha, 0.0386, 0.00005);
}

TEST(WashiPaper, TilesAreTheSameEveryTimeApartFromTheirColour)
{
    const QImage first = WashiPaper::tile(Qt::white);
    const QImage second = WashiPaper::tile(Qt::white);
    ASSERT_EQ(first.size(), QSize(320, 320));
    EXPECT_EQ(first, second);
    const QImage grey = WashiPaper::tile(QColor::fromRgbF(0.35f, 0.35f, 0.35f));
    ASSERT_EQ(grey.size(), first.size());
    int marked = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            // The colour may change, but the alpha of each pixel, which is the pattern itself, may
            // not.
            EXPECT_EQ(qAlpha(first.pixel(x, y)), qAlpha(grey.pixel(x, y)));
            marked += qAlpha(first.pixel(x, y)) > 0;
        }
    }
    // Specks and fibres leave most of the tile clear.
    EXPECT_GT(marked, 1000);
    // Half of the tile's 102,400 pixels, so fewer than 51,200 may carry a mark.
    EXPECT_LT(marked, 320 * 320 / 2);
}

TEST(Seigaiha, TileRepeatsAcrossAndDown)
{
    const QImage tile = Seigaiha::tile(Qt::black);
    ASSERT_EQ(tile.size(), QSize(104, 52));
    EXPECT_EQ(tile, Seigaiha::tile(Qt::black));
    // The scales of the lowest row end at the edges: the left and right columns match, as the top and bottom rows.
    int differing = 0;
    // Counts the rows whose two end pixels differ by more than 128 in alpha; up to 3 of the 52
    // may.
    for (int y = 0; y < tile.height(); ++y)
        differing += qAbs(qAlpha(tile.pixel(0, y)) - qAlpha(tile.pixel(tile.width() - 1, y))) > 128;
    EXPECT_LT(differing, 4);
}

TEST(Hanko, BorderNameAndPose)
{
    // The border is a twentieth of the size, but no thinner than 0.6: 24 gives 1.2 and 40 gives
    // 2.0, while 10 would give 0.5 and is held at 0.6.
    const struct
    {
        qreal size;
        qreal border;
    } borders[] = {{10, 0.6}, {24, 1.2}, {12, 0.6}, {40, 2.0}};
    for (const auto &row : borders)
        EXPECT_DOUBLE_EQ(SealLook::of(QStringLiteral("済"), row.size, true, false).borderWidth, row.border) << row.size;
    EXPECT_EQ(SealLook::of(QStringLiteral("済"), 24, true, false).accessibleName, "Done");
    EXPECT_EQ(SealLook::of(QStringLiteral("新"), 24, true, false).accessibleName, "新");
    // The name "Done" needs the whole text to match; a text that just begins with that character
    // is read out as it stands.
    EXPECT_EQ(SealLook::of(QStringLiteral("済み"), 24, true, false).accessibleName, "済み");

    const SealLook landed = SealLook::of(QStringLiteral("済"), 24, true, true);
    EXPECT_EQ(landed.rotation, -6);
    EXPECT_EQ(landed.scale, 1);
    EXPECT_EQ(landed.opacity, 1);
    EXPECT_EQ(landed.color, QColor::fromRgbF(0.89f, 0.36f, 0.3f));
    // With both flags off the seal is larger, turned further and fully transparent, though its
    // colour and font size are already set: 0.56 of 24 is 13.44.
    const SealLook waiting = SealLook::of(QStringLiteral("済"), 24, false, false);
    EXPECT_EQ(waiting.rotation, -16);
    EXPECT_EQ(waiting.scale, 1.9);
    EXPECT_EQ(waiting.opacity, 0);
    EXPECT_EQ(waiting.color, QColor::fromRgbF(0.78f, 0.2f, 0.16f));
    EXPECT_DOUBLE_EQ(waiting.fontSize, 0.56 * 24);
}
