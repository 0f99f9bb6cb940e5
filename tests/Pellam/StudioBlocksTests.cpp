// The rules of the building blocks: titles, small capitals, cards, pills, the spinner, the reveal and counters.
#include "Contrast.h"
#include "Look/DottedRing.h"
#include "Look/GlyphReveal.h"
#include "Look/Palette.h"
#include "Look/StudioBlocks.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;

// Checks the plain look calculations behind the building blocks, with no window or QML engine: a
// test hands a function a state, a size or a progress and compares the result with fixed numbers,
// palette colours or contrast ratios. The card and pill looks are asked for with their shadows and
// then again without, where the edges have to carry the shape alone. The upper-casing and counter
// tests swap the process-wide default locale and put the old one back at their end.
TEST(MixedTitle, AroundSplitsTheTemplateAtThePlaceholder)
{
    // Only the first %@ takes the accent. A second one is dropped and the spaces on both sides of
    // it stay, which is why the last row expects two spaces in " to  now". A template with no %@
    // goes whole into the first part, and the accent is still set.
    const struct
    {
        const char *templateText;
        const char *before;
        const char *after;
    } rows[] = {
        {"Import from %@", "Import from ", ""},
        {"Your week", "Your week", ""},
        {"%@ is sorted", "", " is sorted"},
        {"Move %@ to %@ now", "Move ", " to  now"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.templateText);
        const MixedTitle title =
            MixedTitle::around(QString::fromUtf8(row.templateText), QStringLiteral("EOS_DIGITAL"), 30);
        EXPECT_EQ(title.before, QLatin1StringView(row.before));
        EXPECT_EQ(title.accent, "EOS_DIGITAL");
        EXPECT_EQ(title.after, QLatin1StringView(row.after));
        EXPECT_EQ(title.size, 30);
        EXPECT_FALSE(title.localizesAccent);
        EXPECT_TRUE(title.translated);
        EXPECT_EQ(title.shownAccent(), "EOS_DIGITAL");
    }
    // Both texts have a Linux wording in the localized look-up, "Mac" becoming "computer", so
    // getting them back unchanged shows that a title marked as translated, with an accent not to
    // be localized, is left alone.
    const MixedTitle verbatim{QStringLiteral("Show in Finder"), QStringLiteral("Mac"), QString(), 20, false, true};
    EXPECT_EQ(verbatim.shownBefore(), "Show in Finder");
    EXPECT_EQ(verbatim.shownAccent(), "Mac");
    // The accent is set 4 % larger than the rest: 20 * 1.04 = 20.8.
    EXPECT_DOUBLE_EQ(verbatim.accentSize(), 20.8);
}

TEST(CapsLabel, UpperCasesWhateverTheLocale)
{
    const QLocale before;
    // Turkish upper-cases i to a dotted capital İ, so a conversion that followed the default
    // locale would give İSTANBUL here.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(capsText(QStringLiteral("istanbul")), "ISTANBUL");
    EXPECT_EQ(capsText(QStringLiteral("Today")), "TODAY");
    // The default locale belongs to the whole process; left Turkish, it would reach the tests that
    // run later.
    QLocale::setDefault(before);
}

TEST(StudioCard, HighlightedAndPlain)
{
    const CardLook highlighted = CardLook::of(true, false, true);
    EXPECT_EQ(highlighted.borderWidth, 1.5);
    EXPECT_EQ(highlighted.border.rgb(), Palette::color(u"accent", false).rgb());
    EXPECT_NEAR(highlighted.border.alphaF(), 0.55, 0.005);
    EXPECT_EQ(highlighted.shadowRadius, 16);
    EXPECT_EQ(highlighted.shadowY, 6);
    const CardLook plain = CardLook::of(false, true, true);
    EXPECT_EQ(plain.borderWidth, 1);
    EXPECT_EQ(plain.border, Palette::color(u"cardBorder", true));
    EXPECT_EQ(plain.shadowRadius, 9);
    EXPECT_EQ(plain.shadowY, 3);
}

TEST(PillButtonStyle, MeasuresAndStates)
{
    // The font size is a base times the text scale: 13 * 1.12 = 14.56 for the usual pill and 14.5
    // * 0.92 = 13.34 for the large one.
    EXPECT_NEAR(PillLook::of({}, 1.12, false).fontSize, 14.56, 1e-9);
    EXPECT_NEAR(PillLook::of({.large = true}, 0.92, false).fontSize, 13.34, 1e-9);

    const PillLook large = PillLook::of({.large = true}, 1, false);
    EXPECT_EQ(large.padding, 22);
    EXPECT_EQ(large.height, 40);
    const PillLook small = PillLook::of({}, 1, false);
    EXPECT_EQ(small.padding, 16);
    EXPECT_EQ(small.height, 32);
    EXPECT_EQ(small.fill, Palette::color(u"card", false));
    EXPECT_EQ(small.label, Palette::color(u"ink", false));
    EXPECT_EQ(small.border, Palette::color(u"cardBorder", false));
    EXPECT_EQ(small.shadowRadius, 6);
    EXPECT_EQ(small.lift, 0);

    const PillLook hovered = PillLook::of({.hovering = true}, 1, false);
    EXPECT_EQ(hovered.lift, -1);
    EXPECT_EQ(hovered.shadowRadius, 10);
    EXPECT_EQ(hovered.shadowY, 4);
    EXPECT_NEAR(hovered.border.alphaF(), 0.5, 0.005);

    // Pressing overrides the hover for the shadow radius and the lift, but the shadow's offset
    // stays at the hovered 4.
    const PillLook pressedHovered = PillLook::of({.hovering = true, .pressed = true}, 1, false);
    EXPECT_EQ(pressedHovered.shadowRadius, 2);
    EXPECT_EQ(pressedHovered.shadowY, 4);
    EXPECT_EQ(pressedHovered.scale, 0.96);
    EXPECT_EQ(pressedHovered.lift, 0);

    const PillLook disabled = PillLook::of({.hovering = true, .enabled = false}, 1, false);
    EXPECT_EQ(disabled.opacity, 0.45);
    EXPECT_EQ(disabled.lift, 0);

    for (bool hovering : {false, true}) {
        const PillLook prominent = PillLook::of({.prominent = true, .hovering = hovering}, 1, true);
        EXPECT_EQ(prominent.border.alpha(), 0);
        EXPECT_EQ(prominent.fill, Palette::color(u"ink", true));
        EXPECT_EQ(prominent.label, Palette::color(u"onInk", true));
    }
}

// Where the renderer draws no shadow (the software renderer), a pill's or card's own edge parts it from every
// colour of the page, and a pill's label stands out from its fill.
TEST(PillButtonStyle, WithoutItsShadowTheShapeStandsOutFromThePage)
{
    const struct
    {
        const char *what;
        PillState state;
    } pills[] = {
        {"prominent", {.prominent = true, .shadowDrawn = false}},
        {"prominent hovered", {.prominent = true, .hovering = true, .shadowDrawn = false}},
        {"plain", {.shadowDrawn = false}},
        {"plain hovered", {.hovering = true, .shadowDrawn = false}},
        {"plain pressed", {.hovering = true, .pressed = true, .shadowDrawn = false}},
        {"large", {.large = true, .shadowDrawn = false}},
    };
    for (const bool dark : {false, true}) {
        const QColor page[] = {Palette::color(u"canvasTop", dark), Palette::color(u"canvasBottom", dark),
                               Palette::color(u"glow", dark)};
        for (const auto &pill : pills) {
            SCOPED_TRACE(std::string(pill.what) + (dark ? " dark" : " light"));
            const PillLook look = PillLook::of(pill.state, 1, dark);
            // A prominent pill shows by its fill; a plain one by a solid border.
            const QColor edge = pill.state.prominent ? look.fill : look.border;
            // The ratio is worked out from two colours alone, so it says something only if nothing
            // shines through the edge.
            EXPECT_EQ(edge.alpha(), 255);
            for (const QColor &behind : page)
                EXPECT_GE(test::contrast(edge, behind), 3.0) << behind.name().toStdString();
            EXPECT_GE(test::contrast(look.label, look.fill), 4.5);
        }
        for (const bool highlighted : {false, true}) {
            SCOPED_TRACE(std::string(highlighted ? "highlighted card" : "card") + (dark ? " dark" : " light"));
            const CardLook card = CardLook::of(highlighted, dark, false);
            EXPECT_EQ(card.border.alpha(), 255);
            // Losing the shadow may change the border's colour but not its width, so a card keeps
            // its measures under either renderer.
            EXPECT_EQ(card.borderWidth, CardLook::of(highlighted, dark, true).borderWidth);
            for (const QColor &behind : page)
                EXPECT_GE(test::contrast(card.border, behind), 3.0) << behind.name().toStdString();
        }
    }
}

TEST(DottedRing, DotsShrinkAndFadeBehindTheHead)
{
    EXPECT_TRUE(DottedRing::layout(0, {40, 40}, 0).isEmpty());
    EXPECT_TRUE(DottedRing::layout(-3, {40, 40}, 0).isEmpty());

    // One dot on a ring 40 across: the radius is 20 and a full dot 0.22 * 20 = 4.4. The first dot
    // has 0.35 of that, 1.54, and its centre lies half a full dot inside the edge, at x = 20 +
    // 17.8 = 37.8. Angle 0 points right.
    const QList<RingDot> one = DottedRing::layout(1, {40, 40}, 0);
    ASSERT_EQ(one.size(), 1);
    const qreal base = 0.22 * 20;
    EXPECT_DOUBLE_EQ(one[0].diameter, 0.35 * base);
    EXPECT_DOUBLE_EQ(one[0].opacity, 0.3);
    EXPECT_DOUBLE_EQ(one[0].centre.x(), 20 + (20 - base / 2));
    EXPECT_DOUBLE_EQ(one[0].centre.y(), 20);

    // The shorter side gives the radius, so 60 by 40 still yields 20, centred at x = 30. A quarter
    // turn points down, as y grows downwards.
    const QList<RingDot> eight = DottedRing::layout(8, {60, 40}, M_PI / 2);
    ASSERT_EQ(eight.size(), 8);
    EXPECT_NEAR(eight[0].centre.x(), 30, 1e-9);
    EXPECT_NEAR(eight[0].centre.y(), 20 + (20 - 0.22 * 20 / 2), 1e-9);
    // The fade divides by the number of dots, not by one less, so the head reaches 0.9125 and not
    // 1.
    EXPECT_DOUBLE_EQ(eight[7].opacity, 0.3 + 0.7 * 7 / 8);
    EXPECT_GT(eight[7].diameter, eight[6].diameter);

    // A ring too small for its head to cover a pixel grows its dots alike and keeps them inside; a large one is
    // left as it is.
    for (const qreal angle : {0.0, 0.3, 1.9, 4.4}) {
        const QList<RingDot> plain = DottedRing::layout(8, {13, 13}, angle);
        const QList<RingDot> grown = DottedRing::layout(8, {13, 13}, angle, 2.5);
        ASSERT_EQ(grown.size(), 8);
        EXPECT_NEAR(grown[7].diameter, 2.5, 1e-9);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(grown[i].diameter / grown[7].diameter, plain[i].diameter / plain[7].diameter, 1e-9);
            EXPECT_DOUBLE_EQ(grown[i].opacity, plain[i].opacity);
            const QRectF drawn(grown[i].centre - QPointF(1.25, 1.25), QSizeF(2.5, 2.5));
            EXPECT_TRUE(QRectF(0, 0, 13, 13).contains(drawn)) << i;
        }
    }
    const RingDot large = DottedRing::layout(8, {40, 40}, 1.0, 2.5).constLast();
    EXPECT_DOUBLE_EQ(large.diameter, DottedRing::layout(8, {40, 40}, 1.0).constLast().diameter);
    EXPECT_EQ(large.centre, DottedRing::layout(8, {40, 40}, 1.0).constLast().centre);

    EXPECT_DOUBLE_EQ(DottedRing::angleAt(0), 0);
    // One turn takes 1600 ms. The next line adds 400 ms to a thousand full turns and must come
    // back to a quarter turn instead of a huge angle.
    EXPECT_DOUBLE_EQ(DottedRing::angleAt(800), M_PI);
    EXPECT_DOUBLE_EQ(DottedRing::angleAt(1600 * 1000 + 400), M_PI / 2);
}

TEST(GlyphReveal, GlyphsArriveInReadingOrder)
{
    // The arguments are the overall progress, the glyph's index and the glyph count. A glyph
    // starts at 0.65 * index / count and takes 0.35 of the whole, so glyph 5 of 10 starts at 0.325
    // and is halfway at 0.5. The result is held between 0 and 1.
    EXPECT_EQ(GlyphReveal::glyphProgress(0, 0, 10), 0);
    EXPECT_EQ(GlyphReveal::glyphProgress(0, 9, 10), 0);
    EXPECT_DOUBLE_EQ(GlyphReveal::glyphProgress(0.35, 0, 10), 1);
    EXPECT_DOUBLE_EQ(GlyphReveal::glyphProgress(0.35, 0, 1), 1);
    EXPECT_NEAR(GlyphReveal::glyphProgress(0.5, 5, 10), (0.5 - 0.325) / 0.35, 1e-12);
    EXPECT_NEAR(GlyphReveal::glyphProgress(0.99, 9, 10), 1, 1e-12);
    EXPECT_EQ(GlyphReveal::glyphProgress(1, 9, 10), 1);
    // With no glyphs the start is taken as 0, which keeps a division by the count from spoiling
    // the result.
    EXPECT_EQ(GlyphReveal::glyphProgress(0.2, 0, 0), 0.2 / 0.35);
}

TEST(RollingNumber, GroupsDigitsAsTheLocaleDoes)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(rollingNumberText(999), "999");
    EXPECT_EQ(rollingNumberText(1000), "1,000");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(rollingNumberText(1234567), "1.234.567");
    QLocale::setDefault(before);
}
