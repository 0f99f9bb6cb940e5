// The dashboard kit drawn by the real Qt Quick on the offscreen platform: figure tones and symbols, bar floors,
// monograms, dividers and placeholders, and a gallery of the kit at each text size, light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/ChartScale.h"
#include "Look/EnvironmentValues.h"
#include "Look/Studio.h"
#include "Look/Symbols.h"

#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Refers to the statically linked plugin; without the reference the linker may drop it, and its
// QML types with it.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Holds one window at a time, which owns the item on show. The next show() replaces the window, so
// an item pointer from an earlier call must not be used after it.
class DashboardKitTest : public testing::Test
{
protected:
    // The engine is shared by the tests of this suite, so it goes after the last of them. TearDown
    // has dropped each window by then, and no item made by the engine outlives it.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    void TearDown() override
    {
        window.reset();
        // The scale belongs to a shared instance: without this, the gallery's last one, 1.12,
        // would carry over into the next test.
        Studio::instance()->setTextScale(1.0);
    }

    // An item made from QML text, `width` points wide (0: its own width), shown in its own window.
    QQuickItem *show(const QString &qml, int width = 320)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        // Two import lines go ahead of the text, so it may start with imports of its own, as the
        // gallery's does, and an error's line number is two higher than in the test's QML.
        component.setData(("import QtQuick\nimport Pellam.Look\n" + qml).toUtf8(), QUrl(u"qrc:/dash-kit-test.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        // An ASSERT can't be used in a function that returns a value, so a failed creation is
        // recorded here with the QML errors and the caller gets null.
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        // The QObject parent makes the window own the item; the visual parent on the next line is
        // what puts it into the scene. Both are needed: with the first alone the item is never
        // drawn.
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
        // The width comes before the window's size is worked out, as wrapped text can make the
        // implicit height depend on it.
        if (width > 0)
            item->setWidth(width);
        // At least 1 by 1, so an item without an implicit height still gets a window that can be
        // exposed.
        window->resize(std::max(1, int(item->width())), std::max(1, int(item->implicitHeight())));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return item;
    }

    // Looks the name up in the item's own environment, so the expected colour follows the look the
    // item is drawn in.
    QColor paletteColor(QQuickItem *item, const char *name) const
    {
        return test::environmentOf(item)->palette().value(QString::fromLatin1(name)).value<QColor>();
    }

    std::unique_ptr<QQuickWindow> window;
};

// Makes a QML string literal. Nothing is escaped, so the text must hold no quote, backslash or
// line break.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// The direction alone picks the symbol; the tone comes from the direction and upIsGood together.
TEST_F(DashboardKitTest, HeroFigureTonesAndSymbols)
{
    struct Case
    {
        int direction;
        const char *upIsGood; // QML: true, false or null
        const char *symbol;
        const char *tone;
    };
    // No change stays muted whatever upIsGood says, and null keeps the arrow but passes no
    // judgement. Otherwise the tone is "done" when the change is a good one: a fall (-1) with
    // upIsGood false is good, the same fall with true is "vermilion".
    const Case cases[] = {
        {0, "true", "equal", "muted"},
        {0, "false", "equal", "muted"},
        {1, "null", "arrow.up.right", "muted"},
        {-1, "null", "arrow.down.right", "muted"},
        {1, "true", "arrow.up.right", "done"},
        {-1, "true", "arrow.down.right", "vermilion"},
        {-1, "false", "arrow.down.right", "done"},
        {1, "false", "arrow.up.right", "vermilion"},
    };
    for (const Case &c : cases) {
        const QString what = u"direction %1, upIsGood %2"_s.arg(c.direction).arg(QLatin1String(c.upIsGood));
        // The object literal sits in parentheses because QML would read a bare brace after the
        // colon as a block of statements. upIsGood goes in unquoted, so it arrives as true, false
        // or null and not as a string.
        QQuickItem *hero = show(u"HeroFigure { label: \"Files\"; value: \"128\"; "
                                "change: ({ text: \"+12\", direction: %1, upIsGood: %2 }) }"_s.arg(c.direction)
                                    .arg(QLatin1String(c.upIsGood)));
        ASSERT_TRUE(hero) << what.toStdString();
        QQuickItem *symbol = test::firstShownNamed(hero, u"changeSymbol"_s);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->property("text").toString(), Symbols::glyph(QString::fromLatin1(c.symbol)))
            << what.toStdString();
        // The comparison above would also hold for two empty strings, so a symbol name without a
        // glyph is caught here.
        EXPECT_FALSE(symbol->property("text").toString().isEmpty()) << what.toStdString();
        EXPECT_EQ(symbol->property("color").value<QColor>(), paletteColor(hero, c.tone)) << what.toStdString();
        EXPECT_EQ(test::firstShownNamed(hero, u"changeText"_s)->property("color").value<QColor>(),
                  paletteColor(hero, c.tone))
            << what.toStdString();
    }
    // Without a change there is nothing to judge, so the pill isn't shown at all.
    QQuickItem *plain = show(u"HeroFigure { label: \"Files\"; value: \"128\" }"_s);
    EXPECT_FALSE(test::firstShownNamed(plain, u"changePill"_s));
}

// On a bar 200 wide, 0.01 would be 2 points and is raised to 5, 0.25 is 50, and 1.7 is held at
// 200. A negative fraction gets the floor like 0 does.
TEST_F(DashboardKitTest, RankBarHasAFloorOfFivePointsAndFillsAtMost)
{
    const struct
    {
        const char *fraction;
        qreal width;
    } cases[] = {{"0", 5}, {"-0.4", 5}, {"0.01", 5}, {"0.25", 50}, {"1", 200}, {"1.7", 200}};
    for (const auto &c : cases) {
        QQuickItem *bar = show(u"RankBar { fraction: %1 }"_s.arg(QLatin1String(c.fraction)), 200);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->height(), 5);
        EXPECT_DOUBLE_EQ(test::firstShownNamed(bar, u"rankFill"_s)->width(), c.width) << c.fraction;
    }
}

// An empty name gets a middle dot in place of a letter. The emoji takes two UTF-16 units, so
// cutting the name after its first QChar would leave half a character.
TEST_F(DashboardKitTest, MonogramShowsTheFirstCharacterUpperCased)
{
    const struct
    {
        QString name;
        QString letter;
    } cases[] = {{u""_s, u"·"_s}, {u"ann"_s, u"A"_s}, {u"Émile"_s, u"É"_s}, {u"😀 party"_s, u"😀"_s}};
    for (const auto &c : cases) {
        // A width of 0 leaves the item as wide as it makes itself, so the 40 checked below comes
        // from `size` and not from the helper.
        QQuickItem *monogram = show(u"Monogram { size: 40; name: %1 }"_s.arg(quoted(c.name)), 0);
        ASSERT_TRUE(monogram);
        EXPECT_EQ(test::firstShownNamed(monogram, u"monogramLetter"_s)->property("text").toString(), c.letter)
            << c.name.toStdString();
        EXPECT_EQ(monogram->width(), 40);
        EXPECT_EQ(monogram->property("color").value<QColor>(), paletteColor(monogram, "glow"));
    }
}

// Dividers stand between figures and not at the ends: three figures have two, while one figure or
// an empty list has none.
TEST_F(DashboardKitTest, MiniFiguresPutADividerBetweenEachTwo)
{
    const struct
    {
        const char *figures;
        qsizetype dividers;
    } cases[] = {
        {"[]", 0},
        {"[{ value: '12', label: 'Sorted' }]", 0},
        {"[{ value: '12', label: 'Sorted' }, { value: '3', label: 'Renamed' }, { value: '1', label: 'Copies' }]", 2},
    };
    for (const auto &c : cases) {
        QQuickItem *row = show(u"MiniFigures { figures: %1 }"_s.arg(QLatin1String(c.figures)), 360);
        ASSERT_TRUE(row);
        EXPECT_EQ(test::shownNamed(row, u"figureDivider"_s).size(), c.dividers) << c.figures;
    }
}

TEST_F(DashboardKitTest, PlaceholdersRoundTheirBarsAndCycleTheirWidths)
{
    QQuickItem *card = show(u"PlaceholderCard { saying: \"Looking at your week\"; figure: true; lines: 4 }"_s, 400);
    ASSERT_TRUE(card);
    QQuickItem *figure = test::firstShownNamed(card, u"figureBar"_s);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->width(), 190);
    EXPECT_EQ(figure->property("radius").toDouble(), 8);
    const QList<QQuickItem *> lines = test::shownNamed(card, u"lineBar"_s);
    ASSERT_EQ(lines.size(), 4);
    // The lines have 48 less than the card's width, 352 here. The fourth expected width repeats
    // the first, which is why the card is given four lines: with three the cycle wouldn't show.
    const qreal full = 400 - 48;
    const qreal widths[] = {full, 280, 220, full};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(lines[n]->width(), widths[n]) << n;
        EXPECT_EQ(lines[n]->property("radius").toDouble(), 5.5) << n;
    }

    // With neither `figure` nor `lines` set, the card has no bars of either sort.
    QQuickItem *bare = show(u"PlaceholderCard { saying: \"Looking at your week\" }"_s, 400);
    EXPECT_TRUE(test::shownNamed(bare, u"lineBar"_s).isEmpty());
    EXPECT_FALSE(test::firstShownNamed(bare, u"figureBar"_s));
}

// The setting is changed on a bar already on show, so the sweep has to follow it live and not just
// when the bar is made.
TEST_F(DashboardKitTest, ThePlaceholderSweepStopsWhenMotionIsOff)
{
    QQuickItem *bar = show(u"PlaceholderBar { height: 11 }"_s, 200);
    ASSERT_TRUE(bar);
    // Set outright, so the first check doesn't rest on the environment's default.
    test::environmentOf(bar)->setAnimationsOff(false);
    EXPECT_TRUE(test::firstShownNamed(bar, u"placeholderSweep"_s));
    test::environmentOf(bar)->setAnimationsOff(true);
    EXPECT_FALSE(test::firstShownNamed(bar, u"placeholderSweep"_s));
    // Losing the sweep must not lose the bar: it stays in its resting colour.
    EXPECT_EQ(bar->property("color").value<QColor>(), paletteColor(bar, "slot"));
}

// Lays the kit's parts out together at three text scales and draws each page in both looks.
TEST_F(DashboardKitTest, GalleryAtEachTextSize)
{
    // Motion is off so that no picture catches the placeholder sweep part of the way. The page
    // reports its column's height plus 48, 24 above and 24 below, and the window is sized from
    // that. The last of the top shops has an empty name and a fraction of 0, which puts the
    // monogram's dot and the bar's floor into the pictures.
    const QString kit = uR"(Rectangle {
    color: EnvironmentValues.palette.canvasTop
    implicitHeight: page.implicitHeight + 48
    EnvironmentValues.animationsOff: true
    Column {
        id: page
        x: 24; y: 24
        width: parent.width - 48
        spacing: 20
        DashHeader {
            width: parent.width
            eyebrow: "This week"
            before: "Your "
            accent: "week"
            line: "Quillory sorted 12 files this week, most of them invoices and receipts."
            trailing: RowButtonStyle { text: "Sort now"; lit: true }
        }
        DashColumns {
            width: parent.width
            wide: true
            trailingWidth: 240
            leading: [
                DashCard {
                    Layout.fillWidth: true
                    padding: 20
                    Column {
                        width: parent.width
                        spacing: 14
                        CardTitle { width: parent.width; title: "Sorted"; note: "last 7 days"
                                    trailing: RowButtonStyle { text: "Open" } }
                        HeroFigure { width: parent.width; label: "Files sorted"; value: "1,284"
                                     change: ({ text: "+12%", direction: 1, upIsGood: true }) }
                        MiniFigures { width: parent.width
                                      figures: [{ value: "12", label: "Renamed" }, { value: "3", label: "Copies" },
                                                { value: "5", label: "Kinds" }] }
                    }
                },
                PlaceholderCard { Layout.fillWidth: true; saying: "Looking at your week"; figure: true; lines: 4 }
            ]
            trailing: [
                DashCard {
                    Layout.fillWidth: true
                    padding: 16
                    Column {
                        width: parent.width
                        spacing: 10
                        CardTitle { width: parent.width; title: "Top shops" }
                        Repeater {
                            model: [["Bakery", 0.9], ["books", 0.4], ["", 0]]
                            delegate: HoverRow {
                                required property var modelData
                                width: parent.width
                                height: 40
                                Row {
                                    spacing: 10
                                    Monogram { size: 28; name: modelData[0] }
                                    RankBar { width: 140; fraction: modelData[1]; anchors.verticalCenter: parent.verticalCenter }
                                }
                            }
                        }
                        RowRule { width: parent.width; inset: 38 }
                        HeroFigure { width: parent.width; label: "Spent"; value: "€412"
                                     change: ({ text: "−4%", direction: -1, upIsGood: false }) }
                    }
                }
            ]
        }
    }
})"_s;
    for (const qreal scale : {0.92, 1.0, 1.12}) {
        // Set before the page is made, so its first layout is already at this scale.
        Studio::instance()->setTextScale(scale);
        QQuickItem *gallery = show(u"import QtQuick.Layouts\n"_s + kit, 760);
        ASSERT_TRUE(gallery);
        // The implicit height can change once the layouts have been arranged, so the window and
        // the page are fitted again to the height the content has by now.
        window->resize(760, int(gallery->implicitHeight()));
        gallery->setHeight(gallery->implicitHeight());
        QList<QImage> pictures;
        // The scale goes into the name as a whole percentage: 92, 100 and 112.
        test::drawInBothLooks(*window, *test::environmentOf(gallery), u"dashboard-kit-%1"_s.arg(int(scale * 100)),
                              &pictures);
        ASSERT_EQ(pictures.size(), 2);
        // This pixel lies in the page's 24-point margin, where there is nothing but the canvas.
        // Were it the same in both pictures, the look wouldn't have changed between them.
        EXPECT_NE(pictures[0].pixelColor(4, 4), pictures[1].pixelColor(4, 4));
    }
}

// The ticks run from 0 in even steps to the first step at or above the top: 5 goes up in twos to
// 6, 1200 in five hundreds to 1500, while 8 is itself a step and gets none beyond it. A top of 0
// or less falls back to 0 and 1, so the axis still has a length.
TEST(ChartScale, RoundTicksAndCompactLabels)
{
    const struct
    {
        double top;
        QList<double> ticks;
    } cases[] = {{0, {0, 1}},       {-3, {0, 1}},         {1, {0, 0.5, 1}},
                 {5, {0, 2, 4, 6}}, {8, {0, 2, 4, 6, 8}}, {1200, {0, 500, 1000, 1500}}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartScale::ticks(c.top), c.ticks) << c.top;
    // The locale is passed in, so the labels don't depend on the machine's settings.
    EXPECT_EQ(ChartScale::compact(1200, u"en_US"_s), u"1.2K"_s);
    EXPECT_EQ(ChartScale::compact(3, u"en_US"_s), u"3"_s);
    EXPECT_EQ(ChartScale::compact(2500000, u"en_US"_s), u"2.5M"_s);
}

namespace {

// A week of columns from Thursday 4 June 2026, a card around the chart; `extra` sets more of the chart's fields.
QString chartCard(const QString &values, const QString &extra = {})
{
    // JavaScript counts months from 0, so 5 is June, and index 2 is Saturday the 6th. The alias
    // lets a test reach the chart through the card. Both texts are filled in by one arg() call, so
    // a "%2" inside the values would not be replaced in turn.
    return uR"(Rectangle {
    property alias chart: chart
    color: EnvironmentValues.palette.card
    implicitHeight: 200
    EnvironmentValues.animationsOff: true
    ColumnChart {
        id: chart
        anchors { fill: parent; margins: 16 }
        columns: %1.map((value, index) => ({ date: new Date(2026, 5, 4 + index), value: value }))
        describe: value => value + (value === 1 ? " file" : " files")
        %2
    }
})"_s.arg(values, extra);
}

} // namespace

// A column counts when its value is above zero. With fewer than two of those the chart shows a
// headline and day labels in place of bars.
TEST_F(DashboardKitTest, TheChartIsSparseUntilTwoColumnsHoldSomething)
{
    // In the fourth case -2 doesn't count, so the 1 on Saturday is alone and gives the headline.
    // In the last, the 3 and the 1 are two columns and the full chart appears.
    const struct
    {
        const char *values;
        bool full;
        QString headline; // empty: none
        int inked;        // the sparse label in ink, -1 for none
    } cases[] = {
        {"[]", false, {}, -1},
        {"[0, 0, 0, 0, 0, 0, 0]", false, {}, -1},
        {"[0, 0, 3, 0, 0, 0, 0]", false, u"3 files on Saturday"_s, 2},
        {"[0, -2, 1, 0, 0, 0, 0]", false, u"1 file on Saturday"_s, 2},
        {"[0, 0, 3, 0, 1, 0, 0]", true, {}, -1},
    };
    for (const auto &c : cases) {
        QQuickItem *card = show(chartCard(QString::fromLatin1(c.values)), 420);
        ASSERT_TRUE(card);
        auto *chart = card->property("chart").value<QQuickItem *>();
        EXPECT_EQ(chart->property("full").toBool(), c.full) << c.values;
        EXPECT_EQ(bool(test::firstShownNamed(chart, u"fullChart"_s)), c.full) << c.values;
        // The sparse parts looked up below aren't expected beside the full chart, and the note is
        // used without a null check, so a full case ends here.
        if (c.full) {
            EXPECT_EQ(test::shownNamed(chart, u"bar"_s).size(), 7) << "columns of 0 are bars too";
            continue;
        }
        // A headline that isn't shown is read as an empty string, which equals the table's empty
        // entry.
        QQuickItem *headline = test::firstShownNamed(chart, u"sparseHeadline"_s);
        EXPECT_EQ(headline ? headline->property("text").toString() : QString(), c.headline) << c.values;
        EXPECT_EQ(test::firstShownNamed(chart, u"sparseNote"_s)->property("text").toString(),
                  u"Your first week. More shows here day by day."_s);
        // The label of the day that holds something is in ink and the others are muted. An `inked`
        // of -1 matches no index, so there every label must be muted.
        const QList<QQuickItem *> labels = test::shownNamed(chart, u"sparseLabel"_s);
        for (int n = 0; n < labels.size(); ++n)
            EXPECT_EQ(labels[n]->property("color").value<QColor>(), paletteColor(chart, n == c.inked ? "ink" : "muted"))
                << c.values << " label " << n;
    }
}

// Each of the three columns is labelled "June", so they fold into one category with one axis
// label.
TEST_F(DashboardKitTest, ColumnsOfOneLabelShareACategory)
{
    QQuickItem *card = show(chartCard(u"[2, 3, 1]"_s, u"axisFormat: date => \"June\""_s), 420);
    ASSERT_TRUE(card);
    auto *chart = card->property("chart").value<QQuickItem *>();
    EXPECT_EQ(chart->property("categories").toStringList(), QStringList{u"June"_s});
    EXPECT_EQ(test::shownNamed(chart, u"axisLabel"_s).size(), 1);
    // Pointing goes by the category's label, not by a column's number, and "June" leads back to
    // index 0.
    chart->setProperty("pointed", u"June"_s);
    EXPECT_EQ(chart->property("pointedIndex").toInt(), 0);
}

// The description joins each column's axis label with the words from `describe`. That says "file"
// for exactly 1, so 0.5 reads "0.5 files".
TEST_F(DashboardKitTest, TheChartDescribesItsColumnsToAccessibility)
{
    QQuickItem *card = show(chartCard(u"[2, 0.5, 1]"_s), 420);
    ASSERT_TRUE(card);
    auto *chart = card->property("chart").value<QQuickItem *>();
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(chart);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->role(), QAccessible::Chart);
    EXPECT_EQ(described->text(QAccessible::Name), u"When, Value"_s);
    EXPECT_EQ(described->text(QAccessible::Description), u"Thu: 2 files; Fri: 0.5 files; Sat: 1 file"_s);
    EXPECT_EQ(chart->property("valueRangeTop").toDouble(), 2);

    // This show() ends the first card, so `chart` and `described` must not be used from here on.
    // The largest value is 0.5, yet the range reaches 1: small values don't pull the top below
    // that.
    QQuickItem *small = show(chartCard(u"[0.2, 0.5]"_s), 420);
    EXPECT_EQ(small->property("chart").value<QQuickItem *>()->property("valueRangeTop").toDouble(), 1);
}

// A level of 0 or less is treated like no level at all, and no rule is drawn for it.
TEST_F(DashboardKitTest, TheLevelRuleOnlyAboveZero)
{
    const struct
    {
        const char *level;
        bool shown;
    } cases[] = {{"null", false},
                 {"({ value: 0, label: \"Usual\" })", false},
                 {"({ value: -1, label: \"Usual\" })", false},
                 {"({ value: 4, label: \"Usual\" })", true}};
    for (const auto &c : cases) {
        QQuickItem *card = show(chartCard(u"[2, 3, 1]"_s, u"level: %1"_s.arg(QLatin1String(c.level))), 420);
        ASSERT_TRUE(card);
        auto *chart = card->property("chart").value<QQuickItem *>();
        EXPECT_EQ(bool(test::firstShownNamed(chart, u"levelRule"_s)), c.shown) << c.level;
    }
}

// The emphasised moment is 15:00 on 10 June while the last column's date is midnight that day, so
// the two have to be matched by day and not by the exact time.
TEST_F(DashboardKitTest, ThePointedBarAloneIsLitAndItsReadOutStaysInside)
{
    QQuickItem *card = show(chartCard(u"[2, 3, 1, 0, 4, 1, 5]"_s, u"emphasised: new Date(2026, 5, 10, 15, 0)"_s), 420);
    ASSERT_TRUE(card);
    auto *chart = card->property("chart").value<QQuickItem *>();
    // Looks the bars up afresh on each call, since which of them are lit changes as the pointer
    // moves.
    const auto lit = [chart] {
        QList<bool> lit;
        for (const QQuickItem *bar : test::shownNamed(chart, u"bar"_s))
            lit.append(bar->property("lit").toBool());
        return lit;
    };
    // The extra parentheses keep the macro from taking the commas in the braces as further
    // arguments.
    EXPECT_EQ(lit(), (QList<bool>{false, false, false, false, false, false, true}));
    EXPECT_FALSE(test::firstShownNamed(chart, u"readout"_s));

    const QList<QQuickItem *> bars = test::shownNamed(chart, u"bar"_s);
    // The first and last bars are the ones where a read-out centred on its bar could stick out of
    // the chart.
    for (const int n : {0, 6}) {
        const QPointF centre = bars[n]->mapToScene(QPointF(11, bars[n]->height() / 2));
        QTest::mouseMove(window.get(), centre.toPoint());
        // The move reaches the chart through the event loop, so the index has to be waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart->property("pointedIndex").toInt() == n; }, test::patience()))
            << n;
        // Pointing outranks the emphasis: with the pointer on bar 0, the emphasised bar 6 must go
        // dark.
        QList<bool> only(7, false);
        only[n] = true;
        EXPECT_EQ(lit(), only) << n;
        QQuickItem *readout = test::firstShownNamed(chart, u"readout"_s);
        ASSERT_TRUE(readout);
        EXPECT_GE(readout->x(), 0) << n;
        EXPECT_LE(readout->x() + readout->width(), chart->width()) << n;
        EXPECT_GE(readout->y(), 0) << n;
        // Drawn while the pointer still rests on the bar, so the read-out is in the picture.
        test::drawInBothLooks(*window, *test::environmentOf(card),
                              n == 0 ? u"column-chart-first"_s : u"column-chart-last"_s);
    }
    // The window's corner is in the card's 16-point margin, outside the chart. Leaving clears the
    // pointed label, and the emphasised last bar is lit again.
    QTest::mouseMove(window.get(), QPoint(window->width() - 1, window->height() - 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->property("pointed").toString().isEmpty(); }, test::patience()));
    EXPECT_EQ(lit().last(), true);
}

// Draws three states of the chart: sparse with one day filled, full with its last day emphasised,
// and full with a level rule at 2000 under columns of up to 4100.
TEST_F(DashboardKitTest, ChartPictures)
{
    const struct
    {
        QString values;
        QString extra;
        QString stem;
    } cases[] = {
        {u"[0, 0, 3, 0, 0, 0, 0]"_s, {}, u"column-chart-sparse"_s},
        {u"[2, 3, 1, 0, 4, 1, 5]"_s, u"emphasised: new Date(2026, 5, 10)"_s, u"column-chart-full"_s},
        {u"[1200, 3400, 800, 0, 2600, 900, 4100]"_s, u"level: ({ value: 2000, label: \"Usual week\" })"_s,
         u"column-chart-level"_s},
    };
    for (const auto &c : cases) {
        QQuickItem *card = show(chartCard(c.values, c.extra), 420);
        ASSERT_TRUE(card);
        test::drawInBothLooks(*window, *test::environmentOf(card), c.stem);
    }
}
