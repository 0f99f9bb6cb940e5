// The Browse page over a real browser and real folders: its texts and key rules without a window, then the real QML
// page drawn offscreen, clicked and typed into, and drawn to PNGs light and dark.
#include "GalleryFolder.h"
#include "Model/DiskFacts.h"
#include "Platform/UserDefaults.h"
#include "Screens/Browser/Browser.h"
#include "Screens/Browser/BrowserPage.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "SharedQuickEngine.h"

#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// Runs a browser, its menu and its page against temporary folders, with the page's look and open
// actions recorded instead of carried out. A test fills the folder, list() goes there and waits
// until the browser's count agrees with the disk, and then the page's answers are read directly.
// Tests of the QML view call show(), which puts the same page object into a window, so a click or
// key sent there can be checked on the browser and in the recorded calls. A new location can be
// read as soon as it is asked for, but its entries need waitForListing() first.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Writes `count` empty files named name0 … into `folder`, the later ones newer.
void writeFiles(const QString &folder, const QString &stem, int count, const QString &extension = u".txt"_s)
{
    // The number goes between stem and extension, so stem "f" with a count of 40 gives f0.txt to
    // f39.txt. An ASSERT that fails in here ends this helper only, and the calling test runs on.
    for (int index = 0; index < count; ++index) {
        const QByteArray path = QDir(folder).filePath(stem + QString::number(index) + extension).toUtf8();
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        // The times are set by hand, one second apart, so the order by age is exact however fast
        // the files are created. The first entry is the access time, the second the modification
        // time.
        const timespec times[2] = {{1'700'000'000 + index, 0}, {1'700'000'000 + index, 0}};
        ::futimens(file, times);
        ::close(file);
    }
}

// Gives each test its own settings file, shown folder, browser, menu and page. The window stays
// null until show() is called, so the tests of texts and key rules run without one.
class BrowserPageTest : public testing::Test
{
protected:
    BrowserPageTest()
    {
        // Expected texts such as "25,000" and "3.4 MB" depend on the locale, so it is fixed here
        // before the browser and page exist, and the machine's own setting has no say.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        browser = std::make_unique<Browser>(QUrl::fromLocalFile(folder.path() + u'/'),
                                            std::make_shared<UserDefaults>(settings.filePath(u"defaults.conf"_s)));
        BrowserPage::Actions actions;
        // Both callbacks capture this and append to the fixture's lists, so a test can check which
        // URLs were passed and how often, and no other program is started.
        actions.look = [this](const QUrl &url, const QList<QUrl> &among) { looked.append({url, among}); };
        actions.open = [this](const QUrl &url) { opened.append(url); };
        menu = std::make_unique<BrowserMenu>(*browser, BrowserMenu::Actions{}, [] { return QList<QUrl>{}; });
        page = std::make_unique<BrowserPage>(*browser, actions, menu.get());
    }

    ~BrowserPageTest() override
    {
        // Pictures still loading are drawn on Qt Quick's reader thread, which must not outlive the window.
        for (const QQuickItem *item : window ? window->findChildren<QQuickItem *>() : QList<QQuickItem *>()) {
            // The class is matched by its name and its status read as a property, because
            // QQuickImageBase is declared only in Qt's private headers. A picture that stays in
            // loading past the patience is reported, and the teardown still goes on.
            if (item->inherits("QQuickImageBase"))
                EXPECT_TRUE(
                    QTest::qWaitFor([item] { return item->property("status").toInt() != loading; }, test::patience()));
        }
        // The frame is a child object of the window, so the QML items end here, while the page,
        // menu and browser they are bound to are still alive.
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Goes to `path` and waits for its listing to land.
    void list(const QString &path, const QList<QUrl> &selecting = {})
    {
        // The trailing slash marks the URL as a folder. QUrl compares paths as written, so without
        // it the location would not equal the folder URLs that the tests build.
        const QUrl target = QUrl::fromLocalFile(path + u'/');
        browser->go(target, selecting, true);
        waitForListing();
    }

    // The browser's listing lands; the reload asks again when the folder changed meanwhile.
    void waitForListing()
    {
        // The disk is counted once, before the wait, so the files must be written before this is
        // called. Hidden entries are not in the count, since the filter does not ask for them.
        const qsizetype expected =
            QDir(FolderUrls::path(browser->location())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        // An idle browser is not enough, as its listing may be older than the folder. Entries over
        // the cap are added back: with 25,000 files the browser holds 20,000 and leaves out 5,000,
        // which together meet the expected number.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !browser->loading() && browser->items().size() + browser->leftOut() == expected; },
            test::patience()));
    }

    QUrl url(const QString &name, bool directory = false) const
    {
        // Folders need directory set to true, or the URL lacks its final slash and equals no
        // folder entry in a selection or location.
        return QUrl::fromLocalFile(folder.filePath(name) + (directory ? u"/"_s : QString()));
    }

    // The real page in a frame that counts the keys passed on to it; shown and active, keys on the content card.
    QQuickItem *show()
    {
        QQmlComponent component(&engine());
        // The frame's look property is bound to the appearance, so pictures() can switch between
        // light and dark on a living page. Animations are off, so that drawings do not depend on
        // the moment they are taken.
        component.setData("import QtQuick\nimport Pellam\n"
                          "Item { id: frame; required property BrowserPage page; property string look: 'light'\n"
                          "property int passed: 0; width: 900; height: 560; focus: true\n"
                          "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                          "Keys.onPressed: event => passed++\n"
                          "BrowserView { objectName: 'view'; anchors.fill: parent; page: frame.page } }",
                          QUrl(u"qrc:/browser-page-test.qml"_s));
        // Every later step dereferences the frame, so a QML error stops the whole run here with
        // its message instead of failing one expectation.
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        // The page is a required property, so it has to be handed over while the frame is created;
        // setting it afterwards would be too late.
        auto *frame = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(page.get())}}));
        if (!frame)
            qFatal("%s", qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        // Two parents are needed: this one makes the window delete the frame, and the parent item
        // set below places the frame in the scene so that it is drawn and gets input.
        frame->setParent(window.get());
        window->resize(900, 560);
        frame->setParentItem(window->contentItem());
        window->show();
        window->requestActivate();
        // Key events sent to a window that is not active may not reach the focused item, so the
        // tests start typing only after this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
        QMetaObject::invokeMethod(find(u"view"_s), "shown");
        return frame;
    }

    // Looks up by objectName and gives null when there is none, which placeOf() uses to tell which
    // layout exists. text() does not check, so its name must belong to a living item.
    QQuickItem *find(const QString &name) const { return window->findChild<QQuickItem *>(name); }

    // The centre of the cell or row of a shown entry, in the window.
    QPoint placeOf(int index) const
    {
        // Works in either style by taking the grid if there is one and the list otherwise. The
        // views create items only near their visible part, so the index must be of an entry on
        // screen; otherwise the expectation fails and the point is (0, 0).
        QQuickItem *layout = find(u"grid"_s) ? find(u"grid"_s) : find(u"list"_s);
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(layout, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
        EXPECT_TRUE(cell) << index;
        return cell ? cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint() : QPoint();
    }

    // Draws the window in both looks and saves browser-<name>-light.png and browser-<name>-dark.png in the gallery
    // folder. `settled` first waits for the frames that canvases paint in; without it the window is drawn at once,
    // before any listing under way can land.
    void pictures(QQuickItem *frame, const QString &name, bool settled = true)
    {
        for (const char *look : {"light", "dark"}) {
            frame->setProperty("look", QString::fromLatin1(look));
            // The spy is made before update() asks for a frame, so that frame's signal cannot slip
            // by uncounted.
            QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
            for (int round = 0; settled && round < 2; ++round) {
                window->update();
                ASSERT_TRUE(drawn.wait(test::patience()));
            }
            const QString file = u"browser-%1-%2.png"_s.arg(name, QString::fromLatin1(look));
            EXPECT_TRUE(window->grabWindow().save(QDir(test::galleryFolder()).filePath(file))) << file.toStdString();
        }
    }

    QString text(const QString &name) const { return find(name)->property("text").toString(); }

    static QQmlEngine &engine() { return test::SharedQuickEngine::get(); }
    // Runs once after the last test of the suite, when each test's own window is already gone, so
    // no item outlives the shared engine.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    static constexpr int loading = 2; // Image.Loading

    test::TempFolder settings;
    test::TempFolder folder;
    // Members are destroyed in reverse order, so the page goes before the menu and browser it was
    // given, and the browser goes before the folders it reads.
    std::unique_ptr<Browser> browser;
    std::unique_ptr<BrowserMenu> menu;
    std::unique_ptr<BrowserPage> page;
    QList<std::pair<QUrl, QList<QUrl>>> looked;
    QList<QUrl> opened;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(BrowserPageTest, FooterCountsTheShownAndSelectedEntries)
{
    // The top folder ends up with 42 entries: these 40 files and the two folders made below.
    writeFiles(folder.path(), u"f"_s, 40);
    QDir(folder.path()).mkdir(u"one"_s);
    writeFiles(folder.filePath(u"one"_s), u"only"_s, 1);
    QDir(folder.path()).mkdir(u"none"_s);

    list(folder.filePath(u"one"_s));
    EXPECT_EQ(page->countText(), "1 item");
    list(folder.filePath(u"none"_s));
    EXPECT_EQ(page->countText(), "0 items");
    EXPECT_EQ(page->showing(), "note");
    EXPECT_EQ(page->emptyText(), "This folder is empty.");

    list(folder.path(), {url(u"f3.txt"_s), url(u"f17.txt"_s)});
    EXPECT_EQ(page->countText(), "2 of 42 selected");
    EXPECT_EQ(page->showing(), "entries");
    EXPECT_TRUE(page->capNote().isEmpty());
    // A selected entry the filter hides is not counted.
    browser->setFilter(u"F1"_s);
    // Letter case is ignored: "F1" matches f1.txt and f10.txt to f19.txt, eleven in all. Of the
    // two selected files f17.txt is among them and f3.txt is not, hence 1 of 11.
    EXPECT_EQ(page->countText(), "1 of 11 selected");
    browser->setFilter(u"xyz"_s);
    EXPECT_EQ(page->countText(), "0 items");
    EXPECT_EQ(page->showing(), "note");
    EXPECT_EQ(page->emptyText(), "Nothing here is called “xyz”.");
    EXPECT_EQ(page->hint(), "Space looks · Return opens · Ctrl+↑ goes up");
    // Only the ending is compared, because the amount depends on the disk the test runs on.
    EXPECT_TRUE(page->freeText().endsWith(u" available"_s)) << page->freeText().toStdString();
}

TEST_F(BrowserPageTest, HeaderShowsPathPlacesAndWhereUpLeads)
{
    list(folder.path());
    const QVariantList path = page->path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.first().toMap().value(u"name"_s).toString(), "/") << "outside the home folder the path starts at /";
    EXPECT_EQ(path.last().toMap().value(u"name"_s).toString(), QFileInfo(folder.path()).fileName());
    EXPECT_TRUE(path.last().toMap().value(u"current"_s).toBool());
    EXPECT_FALSE(path.first().toMap().value(u"current"_s).toBool());
    EXPECT_TRUE(page->canGoUp());
    EXPECT_EQ(page->title(), QFileInfo(folder.path()).fileName());

    // The standard folders once each, the watched ones after them; the home chip reads "Home".
    page->setWatched({QUrl::fromLocalFile(folder.path()), DiskFacts::downloads()});
    // Downloads is both a standard folder and a watched one, so six chips are expected, not seven.
    // The browser is still at the test folder, so that chip alone may be current.
    QStringList names, symbols, current;
    for (const QVariant &place : page->places()) {
        const QVariantMap chip = place.toMap();
        names.append(chip.value(u"name"_s).toString());
        symbols.append(chip.value(u"symbol"_s).toString());
        if (chip.value(u"current"_s).toBool())
            current.append(chip.value(u"name"_s).toString());
    }
    const QString shown = QFileInfo(folder.path()).fileName();
    EXPECT_EQ(names, (QStringList{u"Home"_s, u"Desktop"_s, u"Documents"_s, u"Downloads"_s, u"Pictures"_s, shown}));
    EXPECT_EQ(symbols, (QStringList{u"house"_s, u"menubar.dock.rectangle"_s, u"doc"_s, u"arrow.down.circle"_s,
                                    u"photo"_s, u"folder"_s}));
    EXPECT_EQ(current, QStringList{shown});

    // At the root there is no way up, and the path is the root alone.
    browser->go(QUrl::fromLocalFile(u"/"_s), {}, true);
    EXPECT_FALSE(page->canGoUp());
    // With no parent to go to, this must do nothing, and the location checked next stays at the
    // root.
    page->goUp();
    EXPECT_EQ(FolderUrls::path(browser->location()), "/");
    ASSERT_EQ(page->path().size(), 1);
    EXPECT_EQ(page->path().first().toMap().value(u"name"_s).toString(), "/");
    EXPECT_FALSE(page->canGoForward());
    // The step to the root left the test folder behind it in the history, so back is possible
    // while forward has nothing yet.
    EXPECT_TRUE(page->canGoBack());
}

TEST(BrowserPage, GridNamesKeepTwoLinesAndTheirExtension)
{
    // The size is in pixels, not points, so the measured widths do not change with the screen's
    // resolution.
    QFont font;
    font.setPixelSize(12);
    const qreal width = 94;
    const QString long_ = u"A rather long file name for a report about the garden, final version.txt"_s;
    for (const QString &name : {u"notes.md"_s, u"Receipts 2024"_s, u"Quarterly figures.xlsx"_s})
        EXPECT_EQ(BrowserPage::shortName(name, font, width), name);
    // The name is too long for two lines of 94 pixels, so the cut falls inside it: the beginning
    // and the extension must both survive around the ellipsis.
    const QString shortened = BrowserPage::shortName(long_, font, width);
    EXPECT_TRUE(shortened.contains(u'…')) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith(u".txt"_s)) << shortened.toStdString();
    EXPECT_TRUE(shortened.startsWith(u"A rather"_s)) << shortened.toStdString();
    EXPECT_EQ(BrowserPage::sizeText(0, true), "—");
    // Sizes count in thousands, so 3,400,000 bytes is 3.4 MB; in steps of 1,024 it would come out
    // near 3.2.
    EXPECT_EQ(BrowserPage::sizeText(3'400'000, false), "3.4 MB");
}

TEST_F(BrowserPageTest, KeysAndDoubleClicksLookOpenOrEnter)
{
    QDir(folder.path()).mkdir(u"Inbox"_s);
    QDir(folder.path()).mkdir(u"Old"_s);
    for (const QString &name : {u"b.pdf"_s, u"a.txt"_s, u"c.jpg"_s})
        folder.write(name, "x");
    list(folder.path());
    // Shown by name, folders first: Inbox, Old, a.txt, b.pdf, c.jpg.
    const QList<QUrl> files{url(u"a.txt"_s), url(u"b.pdf"_s), url(u"c.jpg"_s)};

    // Space takes the first selected file in shown order and ignores folders. Return prefers a
    // folder: with c.jpg and Old selected it enters Old and opens nothing, and only a selection
    // without folders opens its first file. The selections are sets, so "first" can come only from
    // the shown order, as with b.pdf before c.jpg.
    const struct
    {
        const char *what;
        QSet<QUrl> selection;
        bool spaceHandled;
        // An empty optional here, or in the two below, means that the action must not happen, and
        // the loop checks that as well.
        std::optional<QUrl> looksAt;
        bool returnHandled;
        std::optional<QUrl> opens;
        std::optional<QUrl> enters;
    } rows[] = {
        {"nothing selected", {}, false, {}, false, {}, {}},
        {"only folders", {url(u"Old"_s, true), url(u"Inbox"_s, true)}, false, {}, true, {}, url(u"Inbox"_s, true)},
        {"a file and a folder",
         {url(u"c.jpg"_s), url(u"Old"_s, true)},
         true,
         url(u"c.jpg"_s),
         true,
         {},
         url(u"Old"_s, true)},
        {"two files", {url(u"c.jpg"_s), url(u"b.pdf"_s)}, true, url(u"b.pdf"_s), true, url(u"b.pdf"_s), {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // An earlier row may have entered a folder, so each row returns to the start and waits for
        // the entries before it selects.
        browser->go(QUrl::fromLocalFile(folder.path() + u'/'), {}, false);
        waitForListing();
        browser->setSelection(row.selection);
        looked.clear();
        opened.clear();
        EXPECT_EQ(page->pressSpace(), row.spaceHandled);
        if (row.looksAt) {
            ASSERT_EQ(looked.size(), 1);
            EXPECT_EQ(looked.first().first, *row.looksAt);
            // The second value holds every shown file in order, selected or not, and leaves the
            // folders out.
            EXPECT_EQ(looked.first().second, files);
        } else {
            EXPECT_TRUE(looked.isEmpty());
        }
        const QList<QUrl> backBefore = browser->back();
        EXPECT_EQ(page->pressReturn(), row.returnHandled);
        EXPECT_EQ(opened, row.opens ? QList<QUrl>{*row.opens} : QList<QUrl>{});
        if (row.enters) {
            EXPECT_EQ(browser->location(), *row.enters);
            EXPECT_EQ(browser->back().size(), backBefore.size() + 1);
        } else {
            EXPECT_EQ(browser->location(), QUrl::fromLocalFile(folder.path() + u'/'));
        }
    }

    // A double click leaves the selection as it was before its first click.
    browser->go(QUrl::fromLocalFile(folder.path() + u'/'), {url(u"a.txt"_s)}, false);
    waitForListing();
    looked.clear();
    // A real double click delivers a single click first, so both calls are made. The click alone
    // would select b.pdf, and the double click has to bring a.txt back.
    page->click(3, Qt::NoModifier);
    page->doubleClick(3);
    EXPECT_EQ(browser->selection(), QSet<QUrl>{url(u"a.txt"_s)});
    ASSERT_EQ(looked.size(), 1);
    EXPECT_EQ(looked.first(), std::make_pair(url(u"b.pdf"_s), files));
    // A drag of one of several selected entries carries that one alone.
    browser->setSelection({url(u"a.txt"_s), url(u"b.pdf"_s)});
    // The text/uri-list format ends each address with a carriage return and line feed, even when
    // there is just one.
    EXPECT_EQ(page->dragData(3).value(u"text/uri-list"_s).toString(), url(u"b.pdf"_s).toString() + u"\r\n"_s);
    // Entry 1 is the folder Old, which is not selected: a double click acts on the entry under it,
    // not on the selection.
    page->doubleClick(1);
    EXPECT_EQ(browser->location(), url(u"Old"_s, true));
}

TEST_F(BrowserPageTest, PageTakesClicksAndPassesUnhandledKeysOn)
{
    QDir(folder.path()).mkdir(u"Inbox"_s);
    for (const QString &name : {u"a.txt"_s, u"b.pdf"_s, u"c.jpg"_s})
        folder.write(name, "x");
    list(folder.path());
    QQuickItem *frame = show();
    ASSERT_TRUE(find(u"grid"_s));
    // The frame sits above the page, so its counter rises only for keys that the page left
    // unaccepted.
    const auto passed = [&] { return frame->property("passed").toInt(); };

    // Clicks in the grid: 0 Inbox, 1 a.txt, 2 b.pdf, 3 c.jpg.
    const struct
    {
        // The rows build on each other, each starting from the selection the last one left. Ctrl
        // adds c.jpg to a.txt, Shift on b.pdf keeps both and adds it, Ctrl+Shift on the selected
        // a.txt takes it out, and a plain click replaces everything.
        int index;
        Qt::KeyboardModifiers modifiers;
        QSet<QUrl> after;
    } clicks[] = {
        {1, Qt::NoModifier, {url(u"a.txt"_s)}},
        {3, Qt::ControlModifier, {url(u"a.txt"_s), url(u"c.jpg"_s)}},
        {2, Qt::ShiftModifier, {url(u"a.txt"_s), url(u"b.pdf"_s), url(u"c.jpg"_s)}},
        {1, Qt::ControlModifier | Qt::ShiftModifier, {url(u"b.pdf"_s), url(u"c.jpg"_s)}},
        {0, Qt::NoModifier, {url(u"Inbox"_s, true)}},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.index);
        QTest::mouseClick(window.get(), Qt::LeftButton, click.modifiers, placeOf(click.index));
        EXPECT_EQ(browser->selection(), click.after);
    }
    EXPECT_EQ(text(u"count"_s), "1 of 4 selected");

    // A secondary click shows the file menu of that entry and leaves the selection alone.
    QTest::mouseClick(window.get(), Qt::RightButton, Qt::NoModifier, placeOf(2));
    // find() returns only visual items, so the menu is looked up as a plain object.
    auto *fileMenu = window->findChild<QObject *>(u"fileMenu"_s);
    ASSERT_TRUE(fileMenu);
    EXPECT_TRUE(fileMenu->property("opened").toBool());
    const QVariantList lines = fileMenu->property("lines").toList();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().toMap().value(u"text"_s).toString(), "Open in Its App");
    EXPECT_EQ(browser->selection(), QSet<QUrl>{url(u"Inbox"_s, true)});
    // An open menu could take the keys that the next steps mean for the page.
    QMetaObject::invokeMethod(fileMenu, "close");

    // Space with only a folder selected passes on; an unknown key too; Space on a file is the page's.
    QTest::keyClick(window.get(), Qt::Key_Space);
    // The counter is never reset, so the expected values below are running totals.
    EXPECT_EQ(passed(), 1);
    QTest::keyClick(window.get(), Qt::Key_X);
    EXPECT_EQ(passed(), 2);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, placeOf(2));
    // Focus is put on the content explicitly, so the Space below tests the page's key rule and not
    // where the focus happened to be.
    find(u"content"_s)->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(passed(), 2);
    ASSERT_EQ(looked.size(), 1);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(opened, QList<QUrl>{url(u"b.pdf"_s)});

    // A double click on the folder enters it; Ctrl+[ comes back, Ctrl+Up leaves.
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, placeOf(0));
    // The location changes before the listing lands, so it is checked first; the note about the
    // empty folder needs the wait that follows.
    EXPECT_EQ(browser->location(), url(u"Inbox"_s, true));
    waitForListing();
    EXPECT_EQ(text(u"note"_s), "This folder is empty.");
    QTest::keyClick(window.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(browser->location(), QUrl::fromLocalFile(folder.path() + u'/'));
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(FolderUrls::path(browser->location()), QFileInfo(folder.path()).path());
}

TEST_F(BrowserPageTest, AFileCreatedInTheShownFolderAppears)
{
    folder.write(u"first.txt"_s, "1");
    browser->go(QUrl::fromLocalFile(folder.path() + u'/'), {}, true);
    page->start();
    waitForListing();
    // Without a running watch nothing would announce the second file, so this is made sure of
    // before it is written.
    ASSERT_TRUE(browser->watching());
    QSignalSpy listed(browser.get(), &Browser::itemsChanged);
    folder.write(u"second.txt"_s, "2");
    // The signal may also come for a listing that does not hold the second file yet, so the loop
    // goes by the number of entries, and each round waits with fresh patience.
    while (browser->items().size() < 2)
        ASSERT_TRUE(listed.wait(test::patience()));
    EXPECT_EQ(page->countText(), "2 items");
    EXPECT_EQ(browser->shown().last().name, "second.txt");
}

TEST_F(BrowserPageTest, DrawsGridListAndNotesLightAndDark)
{
    QDir top(folder.path());
    for (const QString &name : {u"Inbox"_s, u"Receipts 2024"_s, u"empty"_s, u"big"_s})
        top.mkdir(name);
    writeFiles(folder.path(), u"Scan "_s, 8, u".pdf"_s);
    folder.write(u"A rather long file name for a report about the garden, final version.txt"_s, "words");
    folder.write(u"notes.md"_s, "# notes\n");

    browser->setStyle(Browser::Style::grid);
    list(folder.path(), {url(u"Scan 3.pdf"_s), url(u"Inbox"_s, true)});
    QQuickItem *frame = show();
    pictures(frame, u"grid"_s);
    // Four folders, eight scans and two single files make the 14.
    EXPECT_EQ(text(u"count"_s), "2 of 14 selected");

    browser->setStyle(Browser::Style::list);
    // The layout is looked up without a wait, so the switch of style has to replace the grid at
    // once.
    ASSERT_TRUE(find(u"list"_s));
    pictures(frame, u"list"_s);

    browser->setFilter(u"xyz"_s);
    EXPECT_EQ(text(u"note"_s), "Nothing here is called “xyz”.");
    pictures(frame, u"filter-miss"_s);

    list(folder.filePath(u"empty"_s));
    // The filter "xyz" was set in the folder before, yet the note here must speak of the empty
    // folder and not of a name that was not found.
    EXPECT_EQ(text(u"note"_s), "This folder is empty.");
    EXPECT_EQ(text(u"count"_s), "0 items");
    pictures(frame, u"empty"_s);
}

TEST_F(BrowserPageTest, DrawsSpinnerAndCapNoteLightAndDark)
{
    // This is 5,000 files over the cap of 20,000. With their times one second apart, the newest
    // 20,000 are photo5000.jpg to photo24999.jpg.
    writeFiles(folder.path(), u"photo"_s, 25000, u".jpg"_s);
    QQuickItem *frame = show();

    // A first listing: the spinner until it lands, then the newest files with the cap note.
    browser->go(QUrl::fromLocalFile(folder.path() + u'/'), {}, true);
    // The event loop has not run since the browser was sent here, so the listing cannot have
    // landed and the spinner must show.
    EXPECT_TRUE(find(u"spinner"_s)->isVisible());
    pictures(frame, u"spinner"_s, false);
    waitForListing();
    EXPECT_EQ(text(u"capNote"_s), "·  the newest of 25,000; search to find the rest");
    EXPECT_EQ(text(u"count"_s), "20,000 items");
    // Checked on the browser too, so the cap is known to limit the entries it holds and not just
    // the number in the footer.
    EXPECT_EQ(browser->items().size(), 20000);
    pictures(frame, u"cap-note"_s);
}
