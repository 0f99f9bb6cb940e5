// The real History page drawn offscreen over a model: the empty state, cards and their rows, "Show all", a row put
// back, an undo while it runs, and pictures light and dark.
#include "Contrast.h"
#include "GalleryFolder.h"
#include "HistoryDesk.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include "Look/EnvironmentValues.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"

#include "Support/InLocale.h"
#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Links in the statically built QML module; without this reference "import Pellam" in the test's
// QML wouldn't find it. It stands outside any namespace because the macro declares global symbols.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Puts the page into a window of its own for each test, with a fresh desk behind it, while the QML
// engine is shared by the suite. Tests change the model or the page, let the view catch up, then
// look for visible items by name.
class HistoryViewTest : public testing::Test
{
protected:
    HistoryViewTest()
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        // Motion is off from the start, so that a state can be checked without waiting for
        // effects; a test about effects turns it on itself. The page is a required property and
        // has to be given when the item is created, not set afterwards.
        component.setData("import QtQuick\nimport Pellam\n"
                          "Item { id: frame; required property HistoryPage page; width: 900; height: 900\n"
                          "EnvironmentValues.animationsOff: true\n"
                          "HistoryView { anchors.fill: parent; page: frame.page } }",
                          QUrl(u"qrc:/history-view-test.qml"_s));
        frame.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(desk.page.get())}})));
        // Without the item every test would work on a null pointer, so a mistake in the QML ends
        // the run with the engine's own explanation.
        if (!frame)
            qFatal("%s", qPrintable(component.errorString()));
        // This places the item in the window's scene and doesn't hand over ownership: the
        // unique_ptr still deletes it.
        frame->setParentItem(window.contentItem());
        window.resize(900, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    }
    // Pictures still loading are waited for while their items exist. Then the view goes, before
    // the window it is drawn in and the page it reads.
    ~HistoryViewTest() override
    {
        test::waitForImages(window.contentItem());
        frame.reset();
    }

    QList<QQuickItem *> shown(const QString &name) const { return test::shownNamed(window.contentItem(), name); }
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window.contentItem(), name); }
    // Brings the drawn items up to date with the model. Call it after changing the history and
    // before counting rows or cards.
    void settle()
    {
        // The list lays its delegates out when it is polished.
        window.update();
        QCoreApplication::processEvents();
        // There may be no visible list, as when the history is empty, and then there is nothing to
        // lay out.
        QQuickItem *cards = find(u"cards"_s);
        if (cards)
            QMetaObject::invokeMethod(cards, "forceLayout");
    }
    void click(QQuickItem *item)
    {
        // A failed assertion returns from click() and not from the test calling it: the failure is
        // recorded and the test goes on.
        ASSERT_TRUE(item);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void pictures(const QString &name)
    {
        test::drawInBothLooks(window, *test::environmentOf(frame.get()), u"history-"_s + name);
    }
    // Runs once, after the last test's fixture and its items are gone, so nothing still uses the
    // engine.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The order of these members matters. The locale comes first, so that texts made by the desk
    // and the view are in English, and it is restored last. The view is declared after the window
    // and the desk it depends on, and so is destroyed before them.
    test::InLocale english{u"en_US"_s};
    test::HistoryDesk desk;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> frame;
};

} // namespace

TEST_F(HistoryViewTest, AnEmptyHistoryShowsItsSentenceAndNoButton)
{
    settle();
    ASSERT_TRUE(find(u"emptyState"_s));
    // The title is drawn in two pieces, so the space between the words belongs to the first one.
    EXPECT_EQ(find(u"emptyTitle"_s)->property("before").toString(), u"Nothing here "_s);
    EXPECT_EQ(find(u"emptyTitle"_s)->property("accent").toString(), u"yet"_s);
    EXPECT_FALSE(find(u"clearHistory"_s));
    EXPECT_FALSE(find(u"card"_s));
    pictures(u"empty"_s);
}

TEST_F(HistoryViewTest, ACardOfThirteenShowsTwelveUntilShowAll)
{
    // One more than a collapsed card shows, the smallest batch that gets a "Show all" button.
    QList<HistoryEntry> entries = desk.batch(13);
    // From "file 0.pdf" to "file 0 Invoice.pdf": the start and the extension are shared, so the
    // mark is " Invoice" with its leading space.
    entries[0].to = entries[0].from.parent().appending(u"file 0 Invoice.pdf"_s);
    entries[1].undone = true;
    desk.model->historyKeeping().setHistory(entries);
    settle();
    ASSERT_EQ(shown(u"card"_s).size(), 1);
    EXPECT_TRUE(find(u"clearHistory"_s));
    EXPECT_EQ(shown(u"row"_s).size(), 12);
    ASSERT_TRUE(find(u"showAll"_s));
    EXPECT_EQ(find(u"showAll"_s)->property("text").toString(), u"Show all 13"_s);
    EXPECT_TRUE(find(u"fileMap"_s));
    EXPECT_EQ(find(u"undoCard"_s)->property("text").toString(), u"Undo"_s);

    // The renamed row marks its new part; the row moved back says so.
    QQuickItem *renamed = shown(u"newName"_s).value(0);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->property("marked").toString(), u" Invoice"_s);
    EXPECT_FALSE(renamed->property("struck").toBool());
    ASSERT_EQ(shown(u"movedBack"_s).size(), 1);
    EXPECT_EQ(shown(u"movedBack"_s)[0]->property("text").toString(), u"moved back"_s);
    // Twelve rows are drawn and one of them is already put back, which leaves 11 buttons.
    EXPECT_EQ(shown(u"undoRow"_s).size(), 11) << "no undo button on the row put back";

    click(find(u"showAll"_s));
    settle();
    EXPECT_EQ(shown(u"row"_s).size(), 13);
    EXPECT_FALSE(find(u"footer"_s)) << "all shown: no footer";
    pictures(u"thirteen"_s);
}

TEST_F(HistoryViewTest, AnUndoShowsPuttingBackThenUndone)
{
    const QUuid batch = QUuid::createUuid();
    // These files are really on disk, since the undo has to move them for the card to reach
    // "Undone".
    desk.model->historyKeeping().setHistory(
        {desk.moved(u"Inbox"_s, u"scan.pdf"_s, u"Inbox/Bills"_s, u"Electricity Bill.pdf"_s, batch),
         desk.moved(u"Inbox"_s, u"notes.txt"_s, u"Inbox/Documents"_s, u"notes.txt"_s, batch)});
    settle();
    // The button's own signal: a click also lets the events through, and the undo could be over before a look.
    ASSERT_TRUE(find(u"undoCard"_s));
    QMetaObject::invokeMethod(find(u"undoCard"_s), "clicked");
    EXPECT_TRUE(find(u"puttingBack"_s)) << "at once";
    EXPECT_FALSE(find(u"undoCard"_s));
    // The files are put back while events are processed, so the wait both lets the undo run and
    // watches for its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"undoneText"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(find(u"undoneText"_s)->property("text").toString(), u"Undone"_s);
    EXPECT_EQ(find(u"cardSymbol"_s)->property("name").toString(), u"arrow.uturn.backward.circle.fill"_s);
    EXPECT_TRUE(QFile::exists(desk.home.filePath(u"Inbox/scan.pdf"_s)));
    EXPECT_TRUE(QFile::exists(desk.home.filePath(u"Inbox/notes.txt"_s)));
    // The new name is struck through once it no longer applies, the opposite of the check on a row
    // that still stands.
    EXPECT_TRUE(shown(u"newName"_s).value(0)->property("struck").toBool());
    EXPECT_EQ(shown(u"undoRow"_s).size(), 0);
    pictures(u"undone"_s);

    // Clear History empties the page at once and leaves the files where they are.
    desk.page->clearHistory();
    settle();
    EXPECT_TRUE(find(u"emptyState"_s));
    EXPECT_TRUE(QFile::exists(desk.home.filePath(u"Inbox/scan.pdf"_s)));
}

// The spinner of a batch being put back stands out from its card, light and dark, however far it has turned.
TEST_F(HistoryViewTest, ThePuttingBackSpinnerIsReadableInBothLooks)
{
    desk.model->historyKeeping().setHistory(desk.batch(2));
    settle();
    desk.page->undoBatch(desk.card(0).value(u"key"_s).toString());
    // Looked up with no event processed since the undo began, so the card is caught in its passing
    // state.
    QQuickItem *ring = find(u"puttingBackRing"_s);
    ASSERT_TRUE(ring);
    // Drawn before the undo, which needs the event loop, has ended: its files are made up, so it ends with a message.
    for (const bool dark : {false, true}) {
        test::environmentOf(frame.get())->setAppearance(dark ? u"dark"_s : u"light"_s);
        // Grabbing draws the window on the spot, with the look just set and without a turn of the
        // event loop.
        const QImage picture = window.grabWindow();
        const QRectF area = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        // The card's own colour is read 4 pixels to the left of the ring, so the comparison
        // follows whatever colour each look gives the card.
        const QColor card = test::pixelAt(picture, area.topLeft() - QPointF(4, 0));
        // The strongest contrast anywhere in the ring's box is taken, so it doesn't matter which
        // way the spinner points.
        EXPECT_GE(test::strongestContrast(picture, area, card), 3.0) << (dark ? "dark" : "light");
    }
    // Waits for the undo to end so that it doesn't run on into the fixture's destruction, then
    // clears the message it left.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.model->undoing().undoing().isEmpty(); }, test::patience()));
    desk.model->userMessage().setMessage(std::nullopt);
}

TEST_F(HistoryViewTest, ARowPutBackAloneLeavesTheOthersTheirButtons)
{
    const QUuid batch = QUuid::createUuid();
    QList<HistoryEntry> entries;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"e.txt"_s})
        entries.append(desk.moved(u"Inbox"_s, name, u"Inbox/Documents"_s, name, batch));
    desk.model->historyKeeping().setHistory(entries);
    settle();
    ASSERT_EQ(shown(u"undoRow"_s).size(), 5);
    // The middle one of five, so that the neighbours on both sides are seen to be left alone.
    desk.page->undoEntry(entries[2].id.toString());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return desk.model->undoing().undoing().isEmpty() && shown(u"undoRow"_s).size() == 4; },
                        test::patience()));
    EXPECT_TRUE(QFile::exists(entries[2].from.path()));
    for (int n : {0, 1, 3, 4})
        EXPECT_TRUE(QFile::exists(entries[n].to.path()));
    EXPECT_TRUE(find(u"undoCard"_s)) << "some files are left to put back";
}

// A right click opens the file menu at the file's current place, then the row's own entries; a row put back offers no
// putting back.
TEST_F(HistoryViewTest, ARowsMenuIsTheFileMenuThenItsOwnEntries)
{
    // The first file ends in ".PDF" in capitals and is still offered a look for documents; the
    // second is a text file and isn't. The second gets its new name at both places, because an
    // undone entry is shown at its original one.
    QList<HistoryEntry> entries = desk.batch(2);
    entries[0].to = entries[0].from.parent().appending(u"Scan.PDF"_s);
    entries[1].from = entries[1].from.parent().appending(u"notes.txt"_s);
    entries[1].to = entries[1].to.parent().appending(u"notes.txt"_s);
    entries[1].undone = true;
    desk.model->historyKeeping().setHistory(entries);
    settle();
    const QList<QQuickItem *> rows = shown(u"row"_s);
    ASSERT_EQ(rows.size(), 2);
    // Right-clicks a row and lists the names of the visible menu items in order, with "—" for
    // those that have no name, such as dividers. A row without a menu gives an empty list, which
    // fails the comparison instead of crashing.
    const auto menuOf = [&](QQuickItem *row) {
        QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier,
                          row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint());
        QObject *menu = row->property("menu").value<QObject *>();
        QStringList names;
        for (int index = 0; menu && index < menu->property("count").toInt(); ++index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            // Entries that don't apply are hidden rather than removed, so they still count towards
            // "count" and have to be skipped here.
            if (item && item->isVisible())
                names.append(item->objectName().isEmpty() ? u"—"_s : item->objectName());
        }
        if (menu)
            QMetaObject::invokeMethod(menu, "close");
        return names;
    };
    EXPECT_EQ(menuOf(rows[0]),
              (QStringList{u"openHere"_s, u"openInItsApp"_s, u"showInFileManager"_s, u"—"_s, u"lookForDocuments"_s,
                           u"—"_s, u"why"_s, u"copyName"_s, u"—"_s, u"putBack"_s}));
    // The two hidden entries take their dividers with them: none is left before "why" or at the
    // end.
    EXPECT_EQ(menuOf(rows[1]),
              (QStringList{u"openHere"_s, u"openInItsApp"_s, u"showInFileManager"_s, u"—"_s, u"why"_s, u"copyName"_s}));
    EXPECT_EQ(rows[1]->property("menu").value<QObject *>()->property("url").toUrl(),
              QUrl::fromLocalFile(entries[1].from.path()))
        << "the file where it is now";
}

// A card whose files all went back shows the undone symbol and "Undone" at once and fully drawn when motion is off;
// with motion on, the old state stays until the replace effects swap it, and the effects always end on the card's
// latest state.
TEST_F(HistoryViewTest, ACardsStateIsReplacedAtOnceWithMotionOffAndEndsOnTheLatestWithIt)
{
    QList<HistoryEntry> entries = desk.batch(2);
    desk.model->historyKeeping().setHistory(entries);
    settle();
    ASSERT_TRUE(find(u"undoCard"_s));
    // True once the wanted state is there and fully drawn. An effect still fading or scaling
    // leaves an opacity or scale other than 1, so a half-finished change doesn't pass.
    const auto drawn = [&](const QString &slot, const QString &symbol) {
        QQuickItem *icon = find(u"cardSymbol"_s);
        QQuickItem *holder = find(u"cardSlot"_s);
        return icon && holder && find(slot) && icon->property("name").toString() == symbol && icon->opacity() == 1.0 &&
               icon->scale() == 1.0 && holder->opacity() == 1.0;
    };

    for (HistoryEntry &entry : entries)
        entry.undone = true;
    desk.model->historyKeeping().setHistory(entries);
    // Checked without settle(): with motion off the change must be complete when setHistory()
    // returns.
    EXPECT_TRUE(drawn(u"undoneText"_s, u"arrow.uturn.backward.circle.fill"_s)) << "at once";
    EXPECT_FALSE(find(u"undoCard"_s));

    test::environmentOf(frame.get())->setAnimationsOff(false);
    for (HistoryEntry &entry : entries)
        entry.undone = false;
    desk.model->historyKeeping().setHistory(entries);
    EXPECT_TRUE(find(u"undoneText"_s)) << "the old state until the effect replaces it";
    // The card's data is already at the new state while the old one is still drawn; the two meet
    // when the effect ends.
    EXPECT_EQ(find(u"card"_s)->property("slot").toString(), u"undo"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(u"undoCard"_s, u"checkmark.circle.fill"_s); }, test::patience()));

    // Changed again while the effects play: the last state is the one left drawn.
    for (HistoryEntry &entry : entries)
        entry.undone = true;
    desk.model->historyKeeping().setHistory(entries);
    // Lets the first change reach the effects before the second one arrives, so that the second
    // interrupts them.
    QCoreApplication::processEvents();
    for (HistoryEntry &entry : entries)
        entry.undone = false;
    desk.model->historyKeeping().setHistory(entries);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(u"undoCard"_s, u"checkmark.circle.fill"_s); }, test::patience()));
    // The state that was overtaken must not be left behind beside the latest one.
    EXPECT_FALSE(find(u"undoneText"_s));
}

TEST_F(HistoryViewTest, TheTaxPackMenuListsThePeriodsWithPapers)
{
    // Two of the three entries become papers with a date in the name. The third keeps its category
    // and adds no period to the menu.
    QList<HistoryEntry> entries = desk.batch(3);
    entries[0].to = entries[0].to.parent().appending(u"Invoice 2025-06-01.pdf"_s);
    entries[0].category = FileCategory::invoice;
    entries[1].to = entries[1].to.parent().appending(u"Receipt 2024-02-11.pdf"_s);
    entries[1].category = FileCategory::receipt;
    desk.model->historyKeeping().setHistory(entries);
    settle();
    QQuickItem *taxPack = find(u"taxPack"_s);
    ASSERT_TRUE(taxPack);
    EXPECT_TRUE(taxPack->isEnabled());
    EXPECT_TRUE(find(u"exportReceipts"_s));
    click(taxPack);
    // The menu's items appear some time after the click, so they are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(u"packItem"_s).isEmpty(); }, test::patience()));
    QStringList items;
    for (const QQuickItem *item : shown(u"packItem"_s))
        items.append(item->property("text").toString());
    // Each paper gives a financial and a calendar year. 1 June 2025 falls in FY 2025–26 and 11
    // February 2024 in FY 2023–24, as that year turns between February and June. Financial years
    // come first, and each group runs from newest to oldest.
    EXPECT_EQ(items, (QStringList{u"Tax Pack FY 2025–26…"_s, u"Tax Pack FY 2023–24…"_s, u"Tax Pack 2025…"_s,
                                  u"Tax Pack 2024…"_s}));
    EXPECT_EQ(shown(u"packDivider"_s).size(), 2);
    pictures(u"tax-pack-menu"_s);
}
