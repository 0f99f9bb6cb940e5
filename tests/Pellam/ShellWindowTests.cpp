// The main window's commands and values without a window, then the real window drawn offscreen: its title, sizes,
// menus and the values it passes down.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Consent.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Screens/Panel/MenuBarPanel.h"
#include "Shell/AppCommands.h"
#include "Shell/PanelWindow.h"
#include "Shell/SceneValues.h"
#include "Shell/SceneWindows.h"
#include "Shell/Screenshots.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "Contrast.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A plugin linked statically registers its types only if the program refers to it. This macro
// makes that reference, so that QML can find the module without a plugin file beside the test
// program.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Shell
{
    // Commands that record what they would have opened, checked and started.
    AppCommands::Services services()
    {
        // Each call gives a fresh set of functions, but all sets write to the same lists and
        // counters. What the windows' menus set off is therefore counted in the same place as what
        // `commands` sets off.
        AppCommands::Services services;
        services.open = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        // A QCoro task starts running when it is called and nothing here waits, so the count is up
        // and the answer ready by the time the call returns. The tests can check both without
        // turning the event loop. `unsaid` is read at each call, so a test may change it between
        // two checks.
        services.checkForUpdates = [this]() -> QCoro::Task<QString> {
            ++checks;
            co_return QString(unsaid); // a copy: the task takes what it is given
        };
        services.startTour = [this] { ++tours; };
        services.quit = [this] { ++quits; };
        return services;
    }

    // The entry of "a.txt" sorted out of `folder` into its "Documents", the file there.
    HistoryEntry sortedOutOf(const FileUrl &folder) const
    {
        // Only the sorted file is really written; the place it came from stays empty until an undo
        // fills it, which is what the tests wait for. For Inbox the file is Inbox/Documents/a.txt
        // in the home and `from` is Inbox/a.txt. The path is built from the folder's name alone,
        // so `folder` must lie directly in `home`.
        return {.id = QUuid::createUuid(),
                .batch = QUuid::createUuid(),
                .date = QDateTime::currentDateTimeUtc(),
                .from = folder.appending(u"a.txt"_s),
                .to = FileUrl::fromPath(home.write(folder.fileName() + u"/Documents/a.txt"_s, "a"))};
    }

    // A model whose folder pages only record their flights...
    Shell() : model(std::make_unique<AppModel>(AppModel::Services::test(home.path()))) {}
    // ...or have the application's own sorting stage, as a run in a test profile has, so that its pictures fly.
    struct WithStage
    {
    };
    explicit Shell(WithStage) : model(std::make_unique<AppModel>(withStage(AppModel::Services::test(home.path())))) {}
    static AppModel::Services withStage(AppModel::Services services)
    {
        // Emptying this drops the maker of recording decks that the test services bring. A test
        // that casts a deck to RecordingDeck needs the plain constructor instead.
        services.makeDeck = {};
        return services;
    }

    // Declared before the model because the constructors build the model from its path. Members go
    // in reverse order, so the folder also outlives the model and the commands that work in it.
    test::TempFolder home;
    std::unique_ptr<AppModel> model;
    QList<QUrl> opened;
    // What the update check gives back: what no notification took.
    QString unsaid;
    int checks = 0;
    int tours = 0;
    int quits = 0;
    // Must stay below `model` and the recorded values: this initialiser dereferences the model and
    // hands out functions that write to those values.
    std::unique_ptr<AppCommands> commands = std::make_unique<AppCommands>(*model, services());
};

TEST(AppCommands, GoItemsChooseThePageWithoutAskingForTheWindow)
{
    using Page = SidebarItem::Page;
    // Clean Up comes last on purpose: it is the selection the two refused names below must leave
    // untouched.
    const Page cases[] = {Page::browse, Page::overview, Page::insights, Page::history, Page::fileMap, Page::cleanup};
    Shell shell;
    for (const Page page : cases) {
        shell.commands->goTo(page.rawValue());
        EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::page(page)) << page.rawValue().toStdString();
    }
    shell.commands->goTo(u"folder"_s);
    EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::page(Page::cleanup))
        << "a folder page needs its folder";
    shell.commands->goTo(u"Today"_s);
    EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::page(Page::cleanup)) << "no page of that name";
    // Counted over all the calls above, the refused ones included.
    EXPECT_EQ(shell.model->navigation().windowRequests(), 0);
}

TEST(AppCommands, FirstFolderNeedsAFolder)
{
    Shell shell;
    shell.commands->goToFirstFolder();
    // History is where a profile without folders starts, so an unchanged selection means this
    // page.
    EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history))
        << "no folders: unchanged";

    QDir().mkpath(shell.home.filePath(u"Inbox"_s));
    QDir().mkpath(shell.home.filePath(u"Scans"_s));
    const FileUrl inbox = FileUrl::fromPath(shell.home.filePath(u"Inbox"_s));
    const FileUrl scans = FileUrl::fromPath(shell.home.filePath(u"Scans"_s));
    // With two folders watched, "first" means the first in this list.
    shell.model->watchedFolders().setFolders({inbox, scans});
    shell.commands->goToFirstFolder();
    EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::folderPage(inbox));
}

// On a folder's page the item undoes that folder's last sort (its files fly home first); elsewhere it does nothing.
TEST(AppCommands, UndoLastSortOnlyOnAFolderPage)
{
    Shell shell;
    const FileUrl inbox = FileUrl::fromPath(shell.home.filePath(u"Inbox"_s));
    // Writes the sorted file to disk, so that the undo below has something real to move.
    const HistoryEntry entry = shell.sortedOutOf(inbox);
    shell.model->watchedFolders().setFolders({inbox});
    shell.model->historyKeeping().setHistory({entry});
    FolderState state;
    // The file's present place comes first, then the place it came from, then the name of the
    // folder it was sorted into. The first two must agree with the history entry, since both
    // describe the same move.
    state.sorted = {{entry.to, entry.from, u"Documents"_s}};
    shell.model->folderPages().setStates({{inbox, state}});
    // A cast to a reference throws if the deck is of another kind, so the test stops here rather
    // than reading a wrong object. The reference is kept to see what the same deck records later.
    auto &deck = dynamic_cast<RecordingDeck &>(shell.model->folderPages().deck(inbox));

    // Folder, history and state are all in place by now, so the page alone is what keeps the undo
    // from being available.
    shell.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_FALSE(shell.commands->canUndoLastSort());
    shell.commands->undoLastSort();
    EXPECT_TRUE(deck.flownHome.isEmpty()) << "not on a folder's page";
    // Attached only now, so that the single change counted below is the one from the History page
    // to the folder's page.
    QSignalSpy can(shell.commands.get(), &AppCommands::canUndoLastSortChanged);
    shell.model->navigation().setSelection(SidebarItem::folderPage(inbox));
    EXPECT_TRUE(shell.commands->canUndoLastSort());
    EXPECT_EQ(can.count(), 1);
    shell.commands->undoLastSort();
    EXPECT_EQ(deck.flownHome.size(), 1);
    // The file is moved back after the call has returned, so the test turns the event loop until
    // the file is there. That the undo is no longer offered is waited for separately, as it need
    // not come at the same moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(entry.from.path()); }, test::patience()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.commands->canUndoLastSort(); }, test::patience()))
        << "nothing left to undo";
}

// The help items open the project's links; the update check and the tour go to their owners.
TEST(AppCommands, HelpLinksUpdatesAndTheTour)
{
    Shell shell;

    shell.commands->openWebsite();
    shell.commands->emailSupport();
    // The list is compared whole: one entry for each call, in the order of the calls, and nothing
    // else opened.
    EXPECT_EQ(shell.opened,
              (QList<QUrl>{QUrl(u"https://quillory.app"_s), QUrl(u"mailto:support@quillory.app?subject=Quillory"_s)}));
    shell.commands->checkForUpdates();
    shell.commands->takeTheTour();
    shell.commands->openSettings();
    EXPECT_EQ(shell.model->navigation().settingsRequests(), 1);
    // No waiting is needed, because the recorded check finishes within the call.
    EXPECT_EQ(shell.checks, 1);
    EXPECT_EQ(shell.tours, 1);
}

TEST(AppCommands, TheCommandBarTogglesWithTheSnapSpring)
{
    Shell shell;
    QString spring;
    // The spring is read while the change is being announced, which is when anything bound to the
    // signal would ask for it. Read after the toggle, it would not show that it was in place in
    // time.
    QObject::connect(&shell.model->navigation(), &Navigation::commandBarShownChanged,
                     [&] { spring = shell.model->changeSpring(); });
    shell.commands->toggleCommandBar();
    EXPECT_TRUE(shell.model->navigation().commandBarShown());
    EXPECT_EQ(spring, u"snap"_s);
    shell.commands->toggleCommandBar();
    EXPECT_FALSE(shell.model->navigation().commandBarShown());
}

// Motion "off" switches every window's motion off; "quick" shortens only the main window's.
TEST(SceneValues, MotionAppearanceAndSeasonFollowTheModel)
{
    Shell shell;
    // A fixed clock keeps the result the same on whatever day the tests run. With a date in July,
    // the winter expected below can only come from the preference.
    const QDateTime july(QDate(2026, 7, 1), QTime(12, 0));
    SceneValues main(*shell.model, SceneValues::Scene::main, [&] { return july; });
    SceneValues panel(*shell.model, SceneValues::Scene::panel, [&] { return july; });
    // Watches the panel, which also has to announce changes that leave its own values as they
    // were.
    QSignalSpy changed(&panel, &SceneValues::changed);

    shell.model->preferences().setMotion(Motion::quick);
    EXPECT_TRUE(main.quickAnimations());
    EXPECT_FALSE(panel.quickAnimations());
    shell.model->preferences().setMotion(Motion::off);
    EXPECT_TRUE(main.animationsOff());
    EXPECT_TRUE(panel.animationsOff());

    shell.model->preferences().setAppearance(Appearance::dark);
    EXPECT_EQ(panel.appearance(), u"dark"_s);
    shell.model->preferences().setSeason(Season::winter);
    EXPECT_EQ(main.season(), u"winter"_s);
    // One signal for each setter: motion twice, appearance once and season once. The first counts
    // too, although "quick" leaves the panel's `quickAnimations` false.
    EXPECT_EQ(changed.size(), 4);
}

// Each test gets a new Shell and new windows, while the QML engine is shared by the whole suite.
// The menus are reached through properties and invokable methods by name, so a renamed property
// shows up here as a failing test and not as a build error.
class MainWindowTest : public testing::Test
{
protected:
    // Runs once, after the last test's fixture is gone, so no window built on the engine is left
    // when it is released.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The menus' titles, each with its items' texts and shortcuts ("-" for a divider).
    QStringList menus()
    {
        QStringList listed;
        // The bar's menus are a QML list property, which C++ can read only through a list
        // reference.
        const QQmlListReference bar(windows.main().property("menuBar").value<QObject *>(), "menus");
        for (qsizetype index = 0; index < bar.count(); ++index) {
            QObject *menu = bar.at(index);
            listed.append(menu->property("title").toString() + u':');
            for (int item = 0; item < menu->property("count").toInt(); ++item) {
                QQuickItem *entry = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, item));
                // A divider has no action, so the property gives a null pointer, and that is how
                // dividers are told from items. The text and the shortcut are always joined by a
                // space, so an item without a shortcut ends in one: "Take the Tour ".
                const auto *action = entry->property("action").value<QObject *>();
                listed.append(action
                                  ? action->property("text").toString() + u' ' + action->property("shortcut").toString()
                                  : u"-"_s);
            }
        }
        return listed;
    }

    // The action of the item `text` in the menu titled `title`.
    QObject *action(const QString &title, const QString &text)
    {
        // A missing item is recorded as a failure and null is returned. The test goes on after
        // that, so callers check the pointer before they use it.
        QObject *found = test::menuAction(windows.main(), title, text);
        if (!found)
            ADD_FAILURE() << "no item " << text.toStdString() << " in " << title.toStdString();
        return found;
    }
    void showWindow()
    {
        QQuickWindow &window = windows.main();
        window.show();
        window.requestActivate();
        // Key presses reach the menu shortcuts only in an active window, so tests that send keys
        // call this first. The assertion leaves just this helper when it fails, not the test that
        // called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::patience()));
    }
    // The type of the page the window shows ("OverviewView"), once it has arrived.
    QString shownPage()
    {
        // No page gives an empty string. A test that compares two results has to rule that out
        // first, or two missing pages would count as equal.
        const QQuickItem *page = test::firstShownNamed(windows.main().contentItem(), u"page"_s);
        return page ? page->property("pageName").toString() : QString();
    }

    // Uses the real stage, so an undo takes its time here and tests have to wait for its result.
    Shell shell{Shell::WithStage{}};
    // Declared after `shell` so that it is destroyed first: the windows refer to the model, and
    // their services write into the Shell.
    SceneWindows windows{*shell.model, test::SharedQuickEngine::get(), shell.services()};
};

TEST_F(MainWindowTest, TitleSizesAndMenus)
{
    const QQuickWindow &window = windows.main();
    EXPECT_EQ(&windows.main(), &window) << "one main window only";
    // A profile without folders opens on History, which names the window after itself.
    EXPECT_EQ(window.title(), u"History \u2014 Every change Quillory made. Undo puts files back where they were."_s);
    EXPECT_EQ(window.size(), QSize(1320, 840));
    EXPECT_EQ(window.minimumSize(), QSize(860, 560));
    // One flat list in the order shown: a title ends in a colon, its items follow, and "-" is a
    // divider. Quit comes fourth in the first menu, at index 3, which the quit test relies on.
    const QStringList expected{u"Quillory:"_s,
                               u"Check for Updates… "_s,
                               u"Settings… Ctrl+,"_s,
                               u"-"_s,
                               u"Quit Quillory Ctrl+Q"_s,
                               u"Edit:"_s,
                               u"Undo Last Sort Ctrl+Alt+Z"_s,
                               u"Go:"_s,
                               u"Command Bar… Ctrl+K"_s,
                               u"-"_s,
                               u"First Folder Ctrl+1"_s,
                               u"All Files Ctrl+2"_s,
                               u"-"_s,
                               u"Today Ctrl+3"_s,
                               u"Insights Ctrl+4"_s,
                               u"History Ctrl+5"_s,
                               u"Every File Sorted Ctrl+6"_s,
                               u"Clean Up Ctrl+7"_s,
                               u"Help:"_s,
                               u"Take the Tour "_s,
                               u"-"_s,
                               u"Quillory Website "_s,
                               u"Email Support… "_s};
    EXPECT_EQ(menus(), expected);
}

// "Undo Last Sort" is enabled only on a folder's page whose last sort has files to put back; its shortcut undoes it.
TEST_F(MainWindowTest, UndoLastSortIsEnabledOnlyWithASortToUndo)
{
    const FileUrl inbox = FileUrl::fromPath(shell.home.filePath(u"Inbox"_s));
    const HistoryEntry entry = shell.sortedOutOf(inbox);
    // The same action is watched through the whole test, before there is any folder, so its
    // enabled state has to follow the model by itself.
    const QObject *undo = action(u"Edit"_s, u"Undo Last Sort"_s);
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->property("enabled").toBool()) << "no folder, no sort";
    shell.model->watchedFolders().setFolders({inbox});
    shell.model->historyKeeping().setHistory({entry});
    // The folder and its history entry are there now; only the page is still the wrong one.
    shell.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_FALSE(undo->property("enabled").toBool()) << "not a folder's page";
    shell.model->navigation().setSelection(SidebarItem::folderPage(inbox));
    EXPECT_TRUE(undo->property("enabled").toBool());

    showWindow();
    // The window has to be active for the shortcut to work, which is why it is shown only now; the
    // checks above need no window on screen.
    QTest::keyClick(&windows.main(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(entry.from.path()); }, test::patience()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !undo->property("enabled").toBool(); }, test::patience()));
}

// "Quit Quillory" quits, chosen in the menu or by its shortcut in the shown window.
TEST_F(MainWindowTest, QuitQuilloryQuitsFromTheMenuAndByCtrlQ)
{
    QQuickWindow &window = windows.main();
    const QQmlListReference bar(window.property("menuBar").value<QObject *>(), "menus");
    QObject *application = bar.at(0);
    QQuickItem *item = nullptr;
    // Dividers count as items: Check for Updates is 0, Settings 1, the divider 2 and Quit 3. The
    // text is asserted below, so a reordered menu stops the test before it triggers something
    // else.
    QMetaObject::invokeMethod(application, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, 3));
    QObject *quit = item->property("action").value<QObject *>();
    ASSERT_EQ(quit->property("text").toString(), u"Quit Quillory"_s);
    QMetaObject::invokeMethod(quit, "trigger");
    // The recorded quit only counts, so the test program keeps running and the shortcut can be
    // tried as well.
    EXPECT_EQ(shell.quits, 1);

    window.show();
    window.requestActivate();
    // Asserted in the test itself, so that a window that doesn't become active ends the test
    // before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::patience()));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    // One from the menu and one from the key.
    EXPECT_EQ(shell.quits, 2);
    window.close();
}

// Each Go item and its key show the page the sidebar shows for it; none brings the window forward.
TEST_F(MainWindowTest, GoItemsAndTheirKeysShowThePageTheSidebarShows)
{
    using Page = SidebarItem::Page;
    ASSERT_TRUE(QDir().mkpath(shell.home.filePath(u"Inbox"_s)));
    const FileUrl inbox = FileUrl::fromPath(shell.home.filePath(u"Inbox"_s));
    shell.model->watchedFolders().setFolders({inbox});
    // A folder with a state isn't read when its page shows.
    shell.model->folderPages().setStates({{inbox, FolderState{}}});
    showWindow();
    auto *view = windows.main().property("view").value<MainViewModel *>();
    ASSERT_TRUE(view);
    // Each row ties a menu item to its number key and to the page that both must select.
    const struct
    {
        QString item;
        Qt::Key key;
        SidebarItem page;
    } cases[] = {
        {u"First Folder"_s, Qt::Key_1, SidebarItem::folderPage(inbox)},
        {u"All Files"_s, Qt::Key_2, SidebarItem::page(Page::browse)},
        {u"Today"_s, Qt::Key_3, SidebarItem::page(Page::overview)},
        {u"Insights"_s, Qt::Key_4, SidebarItem::page(Page::insights)},
        {u"History"_s, Qt::Key_5, SidebarItem::page(Page::history)},
        {u"Every File Sorted"_s, Qt::Key_6, SidebarItem::page(Page::fileMap)},
        {u"Clean Up"_s, Qt::Key_7, SidebarItem::page(Page::cleanup)},
    };
    // Taken after the window is shown, so that only requests made by the items and keys would make
    // a difference at the end.
    const int requests = shell.model->navigation().windowRequests();
    for (const auto &each : cases) {
        SCOPED_TRACE(each.item.toStdString());
        // Elsewhere first: a page the case never asks for.
        const SidebarItem elsewhere = each.page == SidebarItem::page(Page::browse) ? SidebarItem::page(Page::history)
                                                                                   : SidebarItem::page(Page::browse);
        // The sidebar sets the standard: the page it shows is noted first, then the menu item and
        // the key must each show the same one.
        view->sidebar()->choose(each.page.textForm());
        const QString sidebarShows = shownPage();
        ASSERT_FALSE(sidebarShows.isEmpty());

        shell.model->navigation().setSelection(elsewhere);
        QObject *item = action(u"Go"_s, each.item);
        ASSERT_TRUE(item);
        QMetaObject::invokeMethod(item, "trigger");
        EXPECT_EQ(shell.model->navigation().selection(), each.page);
        EXPECT_EQ(shownPage(), sidebarShows);

        // Away again, since the page the menu item has just shown would otherwise satisfy the
        // checks for the key.
        shell.model->navigation().setSelection(elsewhere);
        QTest::keyClick(&windows.main(), each.key, Qt::ControlModifier);
        EXPECT_EQ(shell.model->navigation().selection(), each.page);
        EXPECT_EQ(shownPage(), sidebarShows);
    }
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests);
}

// Each menu opens under its title at a click and shows every item of it, its words drawn in ink that stands out.
TEST_F(MainWindowTest, EveryMenuOpensWithItsItemsDrawn)
{
    showWindow();
    QQuickWindow &window = windows.main();
    auto *bar = window.property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    // Serves the bar and the menus alike, as both offer `itemAt` by that name.
    const auto itemAt = [](QObject *container, int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    };
    for (int index = 0; index < bar->property("count").toInt(); ++index) {
        QQuickItem *title = itemAt(bar, index);
        ASSERT_TRUE(title);
        QObject *menu = title->property("menu").value<QObject *>();
        SCOPED_TRACE(menu->property("title").toString().toStdString());
        // The click goes to the middle of the title, turned from the title's own coordinates into
        // the window's.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint());
        // A popup counts as opened only when its opening transition is over, so the picture can't
        // catch it half faded in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, test::patience()));
        // The spy is in place before the new frame is asked for, so that frame can't be missed.
        // Waiting for it makes sure the picture is taken after the menu has been drawn.
        QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
        window.update();
        ASSERT_TRUE(drawn.wait(test::patience()));
        const QImage shown = window.grabWindow();
        if (menu->property("title").toString() == u"Help"_s)
            shown.save(QDir(test::galleryFolder()).filePath(u"main-help-menu.png"_s));
        const QRectF inWindow(0, 0, window.width(), window.height());
        for (int entry = 0; entry < menu->property("count").toInt(); ++entry) {
            QQuickItem *item = itemAt(menu, entry);
            ASSERT_TRUE(item);
            const QObject *action = item->property("action").value<QObject *>();
            if (!action)
                continue; // a divider
            SCOPED_TRACE(action->property("text").toString().toStdString());
            const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_TRUE(item->isVisible());
            EXPECT_GT(area.height(), 10);
            // An item reaching past the window's edge would be cut off in the picture, and its
            // contrast would be measured on pixels that aren't there.
            EXPECT_TRUE(inWindow.contains(area));
            // Two pixels in from the corner there is background and no text. The contrast is then
            // measured against that colour inside a smaller area, 4 pixels less at each side and 2
            // at top and bottom, which keeps the item's edges out of it.
            const QColor ground = test::pixelAt(shown, area.topLeft() + QPointF(2, 2));
            EXPECT_GE(test::strongestContrast(shown, area.adjusted(4, 2, -4, -2), ground), 4.5);
        }
        QTest::keyClick(&window, Qt::Key_Escape);
        // The next title is clicked only once this menu is gone; a click while it is still closing
        // could go to the open menu instead.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, test::patience()));
    }
}

// The window opens on the page shown last, unless that page is still to come.
TEST_F(MainWindowTest, TheWindowOpensOnThePageShownLast)
{
    // Chosen before the window is shown. A profile without folders would open on History, so Clean
    // Up has to come from this selection.
    shell.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::cleanup));
    showWindow();
    EXPECT_EQ(shell.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::cleanup));
    EXPECT_EQ(shownPage(), u"CleanupView"_s);
}

// "Check for Updates…" says its answer in the window only when no notification took it; OK puts it away.
TEST_F(MainWindowTest, TheUpdateAnswerShowsInTheWindowWhenNoNotificationTookIt)
{
    showWindow();
    // Found by its object name and present while hidden, so the test can follow one object from
    // closed to open and back.
    auto *answer = windows.main().findChild<QObject *>(u"updateAnswer"_s);
    ASSERT_TRUE(answer);
    QObject *check = action(u"Quillory"_s, u"Check for Updates\u2026"_s);
    ASSERT_TRUE(check);
    QMetaObject::invokeMethod(check, "trigger");
    EXPECT_EQ(shell.checks, 1);
    // `unsaid` hasn't been set, so the check has come back with nothing left to say.
    EXPECT_FALSE(answer->property("visible").toBool()) << "a notification said it";

    // Set between the two triggers, so the same menu item now comes back with an answer.
    shell.unsaid = u"Updates come from your package manager."_s;
    QMetaObject::invokeMethod(check, "trigger");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->property("opened").toBool(); }, test::patience()));
    auto *content = answer->property("contentItem").value<QQuickItem *>();
    QQuickItem *text = test::firstShownNamed(content, u"updateAnswerText"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), shell.unsaid);
    // Drawn over the window's own values: the answer sits above the content.
    test::drawInBothLooks(windows.main(), *test::environmentOf(&windows.main()), u"update-answer"_s);

    QQuickItem *ok = test::firstShownNamed(content, u"updateAnswerOK"_s);
    ASSERT_TRUE(ok);
    QTest::mouseClick(&windows.main(), Qt::LeftButton, {},
                      ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    // Closed, the answer is put away.
    const QObject *commands = windows.main().property("commands").value<QObject *>();
    // The text is cleared as well as the popup closed, so an old answer isn't left behind in the
    // commands.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return commands->property("updateAnswer").toString().isEmpty(); }, test::patience()));
    EXPECT_FALSE(answer->property("visible").toBool());
}

// Motion and appearance reach both windows at once; only the main window shortens its motion.
TEST_F(MainWindowTest, TheWindowsPassTheModelsValuesDown)
{
    // The windows are paired with names for the failure messages; the pointer also tells the loops
    // which one is the main window.
    const std::pair<const char *, QQuickWindow *> windowsShown[] = {{"main", &windows.main()},
                                                                    {"settings", &windows.settings()}};
    EXPECT_EQ(windows.settings().title(), u"Settings"_s);
    EXPECT_TRUE(test::firstShownNamed(windows.settings().contentItem(), u"appearanceTiles"_s));

    shell.model->preferences().setMotion(Motion::quick);
    shell.model->preferences().setAppearance(Appearance::dark);
    for (const auto &[name, shown] : windowsShown) {
        QObject *values = qmlAttachedPropertiesObject<EnvironmentValues>(shown->contentItem());
        ASSERT_TRUE(values) << name;
        // The expected value differs by window: true for the main one, false for Settings.
        EXPECT_EQ(values->property("quickAnimations").toBool(), shown == &windows.main()) << name;
        EXPECT_FALSE(values->property("animationsOff").toBool()) << name;
        EXPECT_TRUE(values->property("dark").toBool()) << name;
    }
    // Goes straight from "quick" to "off", and this time both windows have to follow.
    shell.model->preferences().setMotion(Motion::off);
    for (const auto &[name, shown] : windowsShown)
        EXPECT_TRUE(
            qmlAttachedPropertiesObject<EnvironmentValues>(shown->contentItem())->property("animationsOff").toBool())
            << name;
}

// Every state of the panel and both windows, a folder page, the cards, the keepsake pill while making and the notch
// island, light and dark, each a picture named after its state.
TEST_F(MainWindowTest, AQuestionShowsTheHiddenMainWindowWithItsSheet)
{
    // Hidden first, so that its being visible below can only be the question's doing.
    windows.main().hide();
    // The task stays unfinished until `answer` is called and is kept in a variable so that it
    // lives that long. The window and the sheet are checked without waiting: they have to be up by
    // the time the request returns.
    QCoro::Task<bool> asked = shell.model->consent().request(Consent::Store::calendar);
    EXPECT_TRUE(windows.main().isVisible());
    auto *sheet = windows.main().findChild<QObject *>(u"consentSheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("visible").toBool());
    shell.model->consent().answer(false);
    EXPECT_FALSE(sheet->property("visible").toBool());
    windows.main().hide();
}

TEST_F(MainWindowTest, ScreenshotsDrawEveryState)
{
    MenuBarPanel panel(PanelWindow::panelParts(*shell.model), {});
    PanelWindow panelWindow(panel, test::SharedQuickEngine::get());
    // Only a path: the test doesn't make the folder, so taking the pictures has to.
    const QString folder = shell.home.filePath(u"shots"_s);
    const QStringList written = Screenshots::take(*shell.model, panelWindow, windows, folder);
    // The bracket adds up to 133 states, each drawn light and dark, and one more picture makes
    // 267. The koi frames, named below without a look, are such a single picture. A new state adds
    // one to the bracket and two to the total.
    EXPECT_EQ(written.size(), 2 * (3 * 2 * 2 + 2 + 1 + 9 + 2 + 2 + 1 + 3 + 3 + 3 + 3 + 1 + 2 + 6 + 2 + 3 + 1 + 3 * 6 +
                                   4 + 7 + 14 + 3 + 2 + 2 + 1 + 4 + 4 + 8 + 10) +
                                  1);
    EXPECT_TRUE(written.contains(folder + u"/main-help-menu-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/camera-import-long-path-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/island-capsule-glow-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/rename-finished-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/panel-0-waiting-auto-off-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/panel-2-waiting-just-sorted-auto-on-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/welcome-permissions-refused-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-folders-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-rules-editing-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-rules-problem-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-naming-renaming-off-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/settings-rules-learned-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/command-card-two-folders-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/consent-reminders-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/insight-bills-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/spending-two-currencies-dark.png"_s));
    // This test watches no folder itself, so the one that remains was added while the pictures
    // were taken.
    EXPECT_EQ(shell.model->watchedFolders().folders().size(), 1) << "the card's second folder is let go";
    EXPECT_TRUE(written.contains(folder + u"/details-card-reminded-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/keepsake-making-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/folder-page-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/folder-page-sorted-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/home-six-suggestions-expanded-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/suggested-rules-two-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/search-answer-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/folder-row-menu-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/split-sheet-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/history-putting-back-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/history-tax-pack-menu-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/file-map-menu-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/cleanup-trash-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/command-bar-long-list-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/stage-flights-halfway-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/lesson-card-finder-dark.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/lesson-ring-light.png"_s));
    EXPECT_TRUE(written.contains(folder + u"/stage-koi-frames.png"_s));
    // A name in the list proves little by itself; an image that is missing or can't be read loads
    // as null.
    for (const QString &file : written)
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    EXPECT_FALSE(windows.main().isVisible()) << "nothing is left on screen";

    // The path given here is an ordinary file, which can't hold pictures, so the call has to throw
    // and not return a list.
    EXPECT_THROW(Screenshots::take(*shell.model, panelWindow, windows, shell.home.write(u"a file"_s)),
                 std::runtime_error);
}

} // namespace
