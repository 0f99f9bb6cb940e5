// The measure of a screen's top edge: no inset, no side areas, a wide notch, a narrow capsule and its scale bounds,
// and the developer switch's text.
#include "Platform/ScreenTop.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pellam;
using Kind = ScreenTop::Kind;
using namespace Qt::Literals::StringLiterals;

TEST(ScreenTop, MeasuresEachKindOfTop)
{
    struct Case
    {
        const char *what;
        double width, safeTop;
        // The free widths to the left and right of the camera housing; absent when the screen
        // reports no such area.
        std::optional<double> left, right;
        double menuBar;
        ScreenTop expected;
    };
    // T in the names is `safeTop`, and the gap is the width less both sides: 1512 - 656 - 656 =
    // 200. A gap of at least 3T is a notch as wide as the gap, so 90 at T 30 is one and 89.5 is a
    // capsule. Capsules are the gap plus 30 wide (89.5 gives 119.5) unless a scaled least width is
    // larger: at T 24 the gap gives 70 but 87 is expected. Their top is 6.5 times the scale, so
    // 5.2 at 0.8 and 8.125 at 1.25.
    const Case cases[] = {
        {"no inset", 1920, 0, 800, 800, 27, {Kind::none, 150, 27, 0}},
        {"negative inset", 1920, -3, 800, 800, 24, {Kind::none, 150, 24, 0}},
        {"left absent", 1512, 32, std::nullopt, 656, 24, {Kind::notch, 150, 24, 0}},
        {"right absent", 1512, 32, 656, std::nullopt, 24, {Kind::notch, 150, 24, 0}},
        {"no gap", 1512, 32, 756, 756, 24, {Kind::notch, 150, 24, 0}},
        {"camera notch", 1512, 32, 656, 656, 24, {Kind::notch, 200, 32, 0}},
        {"gap exactly 3T", 1000, 30, 455, 455, 24, {Kind::notch, 90, 30, 0}},
        {"gap just below 3T", 1000, 30, 455.5, 455, 24, {Kind::capsule, 119.5, 26, 5.2}},
        {"capsule at T 40", 1000, 40, 450, 450, 24, {Kind::capsule, 130, 33, 6.5}},
        {"T 24 scales to 0.8", 1000, 24, 480, 480, 24, {Kind::capsule, 87, 26, 5.2}},
        {"T 60 scales to 1.25", 1000, 60, 450, 450, 24, {Kind::capsule, 136, 41, 8.125}},
        {"wide gap wins over the least width", 1000, 60, 420, 420, 24, {Kind::capsule, 190, 41, 8.125}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const ScreenTop top = ScreenTop::measure(each.width, each.safeTop, each.left, each.right, each.menuBar);
        EXPECT_EQ(top.kind, each.expected.kind);
        // Compared with a few units of rounding allowed, since scaled values such as 5.2 have no
        // exact binary form.
        EXPECT_DOUBLE_EQ(top.width, each.expected.width);
        EXPECT_DOUBLE_EQ(top.height, each.expected.height);
        EXPECT_DOUBLE_EQ(top.top, each.expected.top);
        EXPECT_DOUBLE_EQ(top.bottom(), each.expected.top + each.expected.height);
    }
}

TEST(ScreenTop, ReadsTheDeveloperSwitch)
{
    EXPECT_EQ(ScreenTop::measureSwitch(u"1512,32,656,656,24"_s), (ScreenTop{Kind::notch, 200, 32, 0}));
    EXPECT_EQ(ScreenTop::measureSwitch(u"1000, 40, 450, 450, 24"_s), (ScreenTop{Kind::capsule, 130, 33, 6.5}));
    // An empty field for a side means an absent area, not zero, so this falls back to the notch of
    // default size.
    EXPECT_EQ(ScreenTop::measureSwitch(u"1512,32,,656,24"_s), (ScreenTop{Kind::notch, 150, 24, 0}));
    EXPECT_EQ(ScreenTop::measureSwitch(u"1920,0,,,30"_s), (ScreenTop{Kind::none, 150, 30, 0}));
    // Only the two side fields may be empty; the width and the menu bar height may not. Too few or
    // too many fields, words and infinity are refused as well.
    for (const QString &bad : {u""_s, u"1512,32,656,656"_s, u"1512,32,656,656,24,1"_s, u"wide,32,656,656,24"_s,
                               u",32,656,656,24"_s, u"1512,32,656,656,"_s, u"1512,inf,656,656,24"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(ScreenTop::measureSwitch(bad), std::nullopt);
    }
}
