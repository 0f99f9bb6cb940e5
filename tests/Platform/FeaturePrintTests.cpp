// Feature prints of generated photo series: copies and near shots of one scene are close, different scenes are not.
#include "Platform/FeaturePrint.h"
#include "Support/PhotoSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pellam;

namespace {

// Measures distances between prints of generated scenes and holds them to three limits. Copies of
// one shot stay below 0.16, shots a moment apart below 0.26, and different scenes above 0.3, so
// the gap from 0.26 to 0.3 separates the same scene from another. The scenes are built from seeds
// 1 to 16. A change to how prints are made has to keep all three limits, and the stored form has
// to give the same distances.
constexpr quint32 scenes = 16;

FeaturePrint printOf(const QImage &picture)
{
    const auto print = FeaturePrint::of(picture);
    EXPECT_TRUE(print);
    return print.value_or(FeaturePrint());
}

float distance(const FeaturePrint &a, const FeaturePrint &b)
{
    // Prints that can't be compared count as 99, far beyond every limit used here.
    return a.distance(b).value_or(99);
}

QImage shotOf(quint32 seed)
{
    return test::framed(test::scene(seed), 0.8, 0.5, 0.5);
}

} // namespace

TEST(FeaturePrint, CopiesOfOneShotAreNear)
{
    struct Change
    {
        const char *name;
        std::function<QImage(const QImage &)> make;
    };
    const std::vector<Change> changes{
        {"re-encoded", [](const QImage &shot) { return test::reencoded(shot, 40); }},
        {"noised", [](const QImage &shot) { return test::noised(shot, 8, 7); }},
        {"cropped", [](const QImage &shot) { return test::framed(shot, 0.92, 0.5, 0.5); }},
        {"smaller", [](const QImage &shot) { return shot.scaled(160, 120); }},
        {"darker", [](const QImage &shot) { return test::exposed(shot, 0.8); }},
        {"blurred", [](const QImage &shot) { return test::blurred(shot, 3); }},
    };
    for (quint32 seed = 1; seed <= scenes; ++seed) {
        const QImage shot = shotOf(seed);
        const FeaturePrint print = printOf(shot);
        EXPECT_EQ(distance(print, print), 0.0F);
        for (const Change &change : changes)
            EXPECT_LT(distance(print, printOf(change.make(shot))), 0.16F) << change.name << " scene " << seed;
    }
}

// Each scene is checked against its own moved shot first; then each pair of the 16 scenes is
// compared once, 120 pairs in all. Index 0 holds seed 1, hence the + 1 in the messages.
TEST(FeaturePrint, ShotsAMomentApartAreNearerThanOtherScenes)
{
    std::vector<FeaturePrint> shots;
    for (quint32 seed = 1; seed <= scenes; ++seed) {
        const QImage scene = test::scene(seed);
        shots.push_back(printOf(test::framed(scene, 0.8, 0.5, 0.5)));
        // The camera moved a little and the light changed.
        const QImage moved = test::noised(test::framed(scene, 0.78, 0.3, 0.6), 4, seed);
        EXPECT_LT(distance(shots.back(), printOf(moved)), 0.26F) << "scene " << seed;
    }
    for (size_t first = 0; first < shots.size(); ++first)
        for (size_t second = first + 1; second < shots.size(); ++second)
            EXPECT_GT(distance(shots[first], shots[second]), 0.3F) << "scenes " << first + 1 << ", " << second + 1;
}

TEST(FeaturePrint, StoredFormGivesTheSameDistances)
{
    const FeaturePrint first = printOf(shotOf(1));
    const FeaturePrint second = printOf(shotOf(2));
    const auto stored = FeaturePrint::fromData(first.data());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, first);
    EXPECT_EQ(stored->distance(second), first.distance(second));

    QByteArray otherVersion = first.data();
    // Changing this one byte must be enough for fromData to refuse the data, as must a single
    // missing byte at the end.
    otherVersion[1] = 2;
    EXPECT_FALSE(FeaturePrint::fromData(otherVersion));
    EXPECT_FALSE(FeaturePrint::fromData(first.data().chopped(1)));
    EXPECT_FALSE(FeaturePrint::fromData(QByteArray()));
}

TEST(FeaturePrint, PicturesWithoutPrintsAndPrintsOfAnotherLength)
{
    EXPECT_FALSE(FeaturePrint::of(QImage()));
    const FeaturePrint print = printOf(shotOf(3));
    // Two values can't be measured against a full print: the answer is no distance, not a large
    // one.
    EXPECT_FALSE(print.distance(FeaturePrint({0.5F, 0.5F})));
    // Flat pictures have no layout or edges of their own: two of them are alike, and unlike any scene.
    QImage grey(64, 64, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const FeaturePrint flat = printOf(grey);
    // Size and shape change from 64 by 64 to 32 by 40, yet the distance has to be exactly zero.
    EXPECT_EQ(distance(flat, printOf(grey.scaled(32, 40))), 0.0F);
    EXPECT_GT(distance(flat, print), 0.5F);
}
