/*
 * Checks the parts of the widget faces that need no window: the colours for both schemes, the
 * outline of the five-petal blossom, and the texts made from counts and dates. Fixed colours,
 * sizes, locales and time zones go in and exact results are expected, so the outcome doesn't
 * depend on the machine's own settings or clock. The tests share no state and can run in any
 * order.
 */
#include "WidgetBlossom.h"
#include "WidgetFaceText.h"
#include "WidgetPalette.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(WidgetPalette, EveryToneTakesItsDarkValueInTheDarkScheme)
{
    EXPECT_EQ(WidgetPalette::color(0x2A2723, 0xEEE8DC, false), QColor(0x2A, 0x27, 0x23));
    EXPECT_EQ(WidgetPalette::color(0x2A2723, 0xEEE8DC, true), QColor(0xEE, 0xE8, 0xDC));
    EXPECT_EQ(WidgetPalette::tone(WidgetPalette::Vermilion, false), QColor(0xC8332A));
    EXPECT_EQ(WidgetPalette::tone(WidgetPalette::Vermilion, true), QColor(0xE35D4E));
    // The second argument is the height the gradient runs over, so it ends at (0, 100).
    const QLinearGradient dark = WidgetPalette::paper(true, 100);
    EXPECT_EQ(dark.stops().first().second, QColor(0x1F1C19));
    EXPECT_EQ(dark.stops().last().second, QColor(0x191714));
    EXPECT_EQ(dark.finalStop(), QPointF(0, 100));
}

TEST(WidgetBlossom, FivePetalsCutAGapApartAroundAHole)
{
    for (const qreal size : {10.0, 24.0, 100.0}) {
        const QList<QPainterPath> petals = plumPetals(size, QPointF(0, 0));
        ASSERT_EQ(petals.size(), 5);
        // The blossom's centre lies a little below the middle: for size 100 it is (50, 52.6), and
        // the point tried in petal 0 is (50, 25.6).
        const QPointF centre(0.5 * size, 0.526 * size);
        // Petal 0 sits straight above the centre, the hole is empty, and neighbours leave a gap between them.
        EXPECT_TRUE(petals[0].contains(centre - QPointF(0, 0.27 * size)));
        for (const QPainterPath &petal : petals)
            EXPECT_FALSE(petal.contains(centre)) << size;
        // The remainder wraps round, so the last petal is also tried against the first.
        for (int k = 0; k < 5; ++k)
            EXPECT_FALSE(petals[k].intersects(petals[(k + 1) % 5])) << size << " " << k;
    }
    // From the rectangle's smaller side, at its top left corner.
    const QRectF bounds = WidgetBlossomShape::path(QRectF(10, 20, 50, 30)).boundingRect();
    EXPECT_GE(bounds.left(), 10);
    EXPECT_GE(bounds.top(), 20);
    EXPECT_LE(bounds.right(), 40);
    EXPECT_LE(bounds.bottom(), 50);
}

TEST(WidgetFaceText, LinesCountsAndDates)
{
    EXPECT_EQ(WidgetFaceText::waitingLine(1), u"file waiting"_s);
    EXPECT_EQ(WidgetFaceText::waitingLine(0), u"files waiting"_s);
    EXPECT_EQ(WidgetFaceText::waitingLine(2), u"files waiting"_s);
    EXPECT_EQ(WidgetFaceText::sortedLine(34), u"34 sorted this week"_s);
    EXPECT_EQ(WidgetFaceText::listTitle(u"Coming up"_s), u"COMING UP"_s);

    // At 23:30 UTC it is still 5 March in London and 18:30 in New York, so the two texts differ in
    // their order of day and month alone.
    const QDateTime now = QDateTime::fromString(u"2024-03-05T23:30:00Z"_s, Qt::ISODate);
    const WidgetFaceText british(u"en_GB"_s, QTimeZone("Europe/London"));
    const WidgetFaceText american(u"en_US"_s, QTimeZone("America/New_York"));
    EXPECT_EQ(british.dayMonth(now), u"5 Mar"_s);
    EXPECT_EQ(american.dayMonth(now), u"Mar 5"_s);

    const QVariantList items = {
        QVariantMap{{u"title"_s, u"Pay Acme"_s}, {u"date"_s, now.addDays(2)}, {u"amount"_s, u"$45.00"_s}},
        QVariantMap{{u"title"_s, u"Renew passport"_s}, {u"date"_s, now.addDays(4)}},
        QVariantMap{{u"title"_s, u"Pay late"_s}, {u"date"_s, now.addDays(-1)}},
    };
    // Two days ahead counts as soon, four days doesn't, and a date already past does. Without an
    // amount the line is the date alone, with no dot after it.
    const QVariantList rows = british.rows(items, now);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap().value(u"line"_s), u"7 Mar · $45.00"_s);
    EXPECT_TRUE(rows[0].toMap().value(u"soon"_s).toBool());
    EXPECT_EQ(rows[1].toMap().value(u"line"_s), u"9 Mar"_s);
    EXPECT_FALSE(rows[1].toMap().value(u"soon"_s).toBool());
    EXPECT_TRUE(rows[2].toMap().value(u"soon"_s).toBool());
    EXPECT_EQ(rows[1].toMap().value(u"id"_s), u"Renew passport"_s + now.addDays(4).toString());
    EXPECT_EQ(WidgetFaceText::leading(items, 2).size(), 2);
    // Asking for more items than there are gives all three.
    EXPECT_EQ(WidgetFaceText::leading(items, 8).size(), 3);
}
