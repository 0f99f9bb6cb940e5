// The real File Map page drawn offscreen over a model: the table, a search that keeps some rows or none, the empty
// map, the context menu, and pictures light and dark.
#include "FileMapDesk.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include "Look/EnvironmentValues.h"

#include "Support/InLocale.h"
#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Puts FileMapView into an offscreen window over the map of a MapDesk and looks at it from
// outside, finding items by their object names. A test sorts files through the desk or selects
// rows in its map, calls settle() so that the table has made its cells, then reads texts, sends
// clicks and saves pictures in both looks. The frame holds a bare pointer to the desk's map, so it
// must go before the desk does. The destructor sees to that, once the images have finished
// loading. The QML engine is shared by the tests and released after the last of them.
class FileMapViewTest : public testing::Test
{
protected:
    FileMapViewTest()
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam\n"
                          "Item { id: frame; required property FileMapPage page; width: 1100; height: 720\n"
                          "EnvironmentValues.animationsOff: true\n"
                          "FileMapView { anchors.fill: parent; page: frame.page } }",
                          QUrl(u"qrc:/file-map-view-test.qml"_s));
        frame.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(desk.map.get())}})));
        // An ASSERT cannot be used in a constructor, and the steps below dereference the frame, so
        // QML that fails to load ends the program with its errors.
        if (!frame)
            qFatal("%s", qPrintable(component.errorString()));
        frame->setParentItem(window.contentItem());
        window.resize(1100, 720);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    }
    ~FileMapViewTest() override
    {
        test::waitForImages(window.contentItem());
        frame.reset();
    }

    QList<QQuickItem *> shown(const QString &name) const { return test::shownNamed(window.contentItem(), name); }
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window.contentItem(), name); }
    // The first round of events lets the page react to the model, so that the table can be found.
    // forceLayout then makes the cells now instead of at a later polish, and the second round
    // handles what that layout posted. When no table is shown, the forced layout is skipped.
    void settle()
    {
        window.update();
        QCoreApplication::processEvents();
        if (QQuickItem *table = find(u"table"_s))
            QMetaObject::invokeMethod(table, "forceLayout");
        QCoreApplication::processEvents();
    }
    QStringList cellTexts() const
    {
        QStringList texts;
        for (const QQuickItem *cell : shown(u"cellText"_s))
            texts.append(cell->property("text").toString());
        return texts;
    }
    void pictures(const QString &name)
    {
        test::drawInBothLooks(window, *test::environmentOf(frame.get()), u"file-map-"_s + name);
    }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Comes first so that the locale is set before the desk and the page make their texts: the
    // tests compare them with English wording.
    test::InLocale english{u"en_US"_s};
    test::MapDesk desk;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> frame;
};

} // namespace

TEST_F(FileMapViewTest, AnEmptyMapSaysHowItFills)
{
    settle();
    ASSERT_TRUE(find(u"emptyLine"_s));
    EXPECT_EQ(find(u"emptyLine"_s)->property("text").toString(), u"Files appear here once Quillory has sorted some."_s);
    EXPECT_FALSE(find(u"exportButton"_s)->isEnabled());
    EXPECT_FALSE(find(u"putBackButton"_s)->isEnabled());
    pictures(u"empty"_s);
}

TEST_F(FileMapViewTest, TheTableShowsEveryChangeAndTheSearchNarrowsIt)
{
    desk.sort({u"scan 1.pdf"_s, u"scan 2.pdf"_s, u"holiday.jpg"_s, u"notes.txt"_s});
    settle();
    EXPECT_FALSE(find(u"emptyLine"_s));
    EXPECT_TRUE(cellTexts().contains(u"Sorted holiday.jpg"_s));
    EXPECT_TRUE(cellTexts().contains(u"Documents"_s));
    EXPECT_EQ(shown(u"chip"_s).size(), 2);
    EXPECT_TRUE(find(u"exportButton"_s)->isEnabled());
    pictures(u"full"_s);

    QQuickItem *search = find(u"searchField"_s);
    ASSERT_TRUE(search);
    // Text inputs emit textEdited only for a user's edits, so after setting the text from code the
    // signal is raised by hand. The capitals also check that case is ignored: "SCAN" must keep
    // "scan 1.pdf" and "scan 2.pdf", two of the four.
    search->setProperty("text", u"SCAN"_s);
    QMetaObject::invokeMethod(search, "textEdited");
    settle();
    EXPECT_EQ(desk.map->shown().size(), 2);
    // The table lays its cells out again on its next polish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cellTexts().contains(u"Sorted holiday.jpg"_s); }, test::patience()));
    pictures(u"filtered"_s);

    search->setProperty("text", u"nothing like it"_s);
    QMetaObject::invokeMethod(search, "textEdited");
    settle();
    ASSERT_TRUE(find(u"emptyLine"_s));
    EXPECT_EQ(find(u"emptyLine"_s)->property("text").toString(), u"Nothing matches."_s);
    pictures(u"nothing-matches"_s);
}

TEST_F(FileMapViewTest, ARightClickOffersTheRowsMenu)
{
    desk.sort({u"scan 1.pdf"_s, u"scan 2.pdf"_s, u"notes.txt"_s});
    desk.map->select(0, Qt::NoModifier);
    // Shift extends the selection from row 0 to row 1, so two of the three rows are selected and
    // the button counts 2.
    desk.map->select(1, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(find(u"putBackButton"_s)->property("text").toString(), u"Put Back 2 Files"_s);
    const QList<QQuickItem *> cells = shown(u"cellText"_s);
    ASSERT_FALSE(cells.isEmpty());
    QQuickItem *first = cells.first();
    // The click goes to the middle of the cell's text, turned into window coordinates. The menu is
    // then expected to count 2 files, so a right click must keep the selection of both rows.
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier,
                      first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"menuPutBack"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(find(u"menuPutBack"_s)->property("text").toString(), u"Put Back 2 Files"_s);
    EXPECT_TRUE(find(u"openHere"_s));
    EXPECT_FALSE(find(u"remind"_s));
    pictures(u"menu"_s);
}

TEST_F(FileMapViewTest, NamesThatLookLikeMarkupAreShownAsTheyAre)
{
    desk.sort({u"<i>Tax.txt"_s, u"Tax.txt"_s});
    settle();
    // The text property holds the raw string however it is drawn, so only contentWidth tells
    // markup from plain text. A cell not made yet gives -1, which keeps the wait below going and
    // makes the last comparison fail if the tagged name is missing.
    const auto widthOf = [&](const QString &text) {
        for (const QQuickItem *cell : shown(u"cellText"_s)) {
            if (cell->property("text").toString() == text)
                return cell->property("contentWidth").toReal();
        }
        return -1.0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return widthOf(u"Sorted Tax.txt"_s) > 0; }, test::patience()));
    // Drawn as markup, the tag would vanish and both names take about the same width.
    EXPECT_GT(widthOf(u"Sorted <i>Tax.txt"_s), widthOf(u"Sorted Tax.txt"_s) + 10);
}
