// The main window's content: its rules without a window, then the real MainView.qml over a test model, driven and
// drawn to PNGs light and dark.
#include "Contrast.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CloserLooks.h"
#include "Model/Consent.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"
#include "Platform/UserDefaults.h"
#include "Screens/Main/MainViewModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

// Tests the window's rules in three layers. Static rules of MainViewModel are checked first
// against tables of inputs and expected answers, with no model behind them. A fixture then puts a
// MainViewModel over an AppModel kept in a temporary folder, and a second fixture hands that same
// view model to a MainView in a real window. The tests change one side and read the other, through
// signal spies, recorded callbacks or items found by name. Window tests share one QML engine, so
// each window has to go before the engine is released. The macro links in the plugin that `import
// Pellam` needs.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Page = SidebarItem::Page;

// Used only as a value in the rule tables: nothing here creates or reads this folder.
const FileUrl papers = FileUrl::fromPath(u"/srv/ann/Papers"_s);

// Each row's text goes through isSearch first, and that one answer feeds both pageKey and page, so
// the two are checked as a pair. For "  tax 2024\n" with a folder selected, isSearch is true and
// the folder gives way to "search" and SearchView. For " \n\t " it is false and History stays.
TEST(MainViewRules, TheSearchStandsInForThePageAndTheKeyFollowsTheSelection)
{
    const struct
    {
        QString text;
        bool welcomeOwed;
        SidebarItem selection;
        // The key tells pages apart more finely than the component name does: two folders both
        // show FolderView, but each has its own path in its key.
        QString key;
        QString page;
    } cases[] = {
        {QString(), false, SidebarItem::page(Page::history), u"history"_s, u"HistoryView"_s},
        {u" \n\t "_s, false, SidebarItem::page(Page::history), u"history"_s, u"HistoryView"_s},
        {u"a"_s, false, SidebarItem::page(Page::history), u"search"_s, u"SearchView"_s},
        {u"  tax 2024\n"_s, false, SidebarItem::folderPage(papers), u"search"_s, u"SearchView"_s},
        {QString(), false, SidebarItem::folderPage(papers), u"folder:/srv/ann/Papers"_s, u"FolderView"_s},
        {QString(), false, SidebarItem::page(Page::browse), u"browse"_s, u"BrowserView"_s},
        {QString(), false, SidebarItem::page(Page::insights), u"insights"_s, u"InsightsView"_s},
        {QString(), false, SidebarItem::page(Page::overview), u"overview"_s, u"OverviewView"_s},
        {QString(), false, SidebarItem::page(Page::fileMap), u"fileMap"_s, u"FileMapView"_s},
        {QString(), false, SidebarItem::page(Page::cleanup), u"cleanup"_s, u"CleanupView"_s},
        // Before the first folder, the window says how to begin in the place of the pages that need one; the file
        // browser works without, and a search still wins.
        {QString(), true, SidebarItem::page(Page::overview), u"welcome"_s, u"WelcomeView"_s},
        {QString(), true, SidebarItem::page(Page::history), u"welcome"_s, u"WelcomeView"_s},
        {QString(), true, SidebarItem::page(Page::browse), u"browse"_s, u"BrowserView"_s},
        {u"tax"_s, true, SidebarItem::page(Page::overview), u"search"_s, u"SearchView"_s},
    };
    for (const auto &each : cases) {
        const bool searching = MainViewModel::isSearch(each.text);
        EXPECT_EQ(MainViewModel::pageKey(searching, each.welcomeOwed, each.selection), each.key)
            << each.key.toStdString();
        EXPECT_EQ(MainViewModel::page(searching, each.welcomeOwed, each.selection), each.page)
            << each.page.toStdString();
    }
    // Every folder is a page of its own.
    EXPECT_NE(MainViewModel::pageKey(false, false, SidebarItem::folderPage(papers)),
              MainViewModel::pageKey(false, false, SidebarItem::folderPage(FileUrl::fromPath(u"/srv/ann/Scans"_s))));
}

TEST(MainViewRules, ThePageSwitchPairsPagesOnlyAfterTheWelcomeAndWithoutASearch)
{
    // Flattens each half to "title>key", so that one list comparison covers the order, the wording
    // and the target of both halves. A half without a title or key would read as an empty string
    // there and fail the comparison.
    const auto titles = [](const QVariantList &halves) {
        QStringList shown;
        for (const QVariant &half : halves)
            shown.append(half.toMap().value(u"title"_s).toString() + u'>' + half.toMap().value(u"key"_s).toString());
        return shown;
    };
    const QStringList today{u"Needs You>overview"_s, u"Insights>insights"_s};
    const QStringList days{u"By Day>history"_s, u"Every File>fileMap"_s};
    const struct
    {
        // The opposite sense of welcomeOwed in the table above: false here means the welcome is
        // still to be done, and then even Insights gets no switch.
        bool welcomed;
        bool searching;
        SidebarItem selection;
        // An empty list means that no switch is offered. Otherwise both pages of a pair expect the
        // same two halves in the same order, whichever of them is selected.
        QStringList halves;
    } cases[] = {
        {true, false, SidebarItem::page(Page::overview), today},
        {true, false, SidebarItem::page(Page::insights), today},
        {true, false, SidebarItem::page(Page::history), days},
        {true, false, SidebarItem::page(Page::fileMap), days},
        {true, false, SidebarItem::page(Page::browse), {}},
        {true, false, SidebarItem::page(Page::cleanup), {}},
        {true, false, SidebarItem::folderPage(papers), {}},
        {false, false, SidebarItem::page(Page::insights), {}},
        {true, true, SidebarItem::page(Page::history), {}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(titles(MainViewModel::pageSwitch(each.welcomed, each.searching, each.selection)), each.halves)
            << each.selection.textForm().toStdString();
}

TEST(MainViewRules, OneBannerAtMostTheImportFirst)
{
    const FileUrl scan = FileUrl::fromPath(u"/srv/ann/Scan 1.pdf"_s);
    const struct
    {
        // Files done and files in all. While they differ the banner counts, as in 3 of 10; once
        // they are equal, as in 10 and 10, the copying is over and the text turns to sorting.
        std::optional<std::pair<int, int>> importing;
        std::optional<FileUrl> looking;
        // The default value, with empty kind and text, stands for no banner. The last row sets
        // both inputs and expects the import's text alone.
        MainViewModel::Banner banner;
    } cases[] = {
        {std::nullopt, std::nullopt, {}},
        {std::pair{3, 10}, std::nullopt, {u"import"_s, u"Copying from the card, 3 of 10\u2026"_s}},
        {std::pair{10, 10}, std::nullopt, {u"import"_s, u"Sorting what was imported\u2026"_s}},
        {std::nullopt, scan, {u"looking"_s, u"Looking inside \u201cScan 1.pdf\u201d\u2026"_s}},
        {std::pair{10, 10}, scan, {u"import"_s, u"Sorting what was imported\u2026"_s}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(MainViewModel::banner(each.importing, each.looking), each.banner) << each.banner.text.toStdString();
}

// A model over a test profile and the view's rules over it, with what they hand on recorded.
class MainViewTest : public testing::Test
{
protected:
    // The order matters: the locale is set before anything is built, the model comes before the
    // browser that shares its defaults, and both come before the view that is built over them.
    MainViewTest()
    {
        // The default locale belongs to the whole process, so it is pinned here for texts that
        // depend on it, and the destructor sets it to C for whatever runs next.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        MainViewModel::Services services;
        // Reports success without starting a program, so no test can open a real file manager.
        services.fileManager.start = [](const QString &, const QStringList &) { return true; };
        services.sidebar.fileManager = services.fileManager;
        services.markSeen = [this] { ++seen; };
        services.resumeTour = [this] { ++resumed; };
        // Reads the member at every call, so a test moves the view's clock just by assigning
        // `now`.
        services.now = [this] { return now; };
        // Each hand-over is appended as one list: the outer size counts the drops that were passed
        // on, and the inner list keeps the files of one drop in their order.
        services.receive = [this](const QList<FileUrl> &urls) { received.append(urls); };
        browser = std::make_unique<Browser>(QUrl::fromLocalFile(home.path() + u'/'), model->profile().defaults);
        view = std::make_unique<MainViewModel>(ScreenParts::main(*model), *browser, std::move(services));
    }
    ~MainViewTest() override { QLocale::setDefault(QLocale::c()); }

    // The same place as fileUrl gives, as the QUrl that a drag carries; fileUrl gives the type the
    // model compares. Neither creates the file.
    QUrl file(const QString &name) const { return QUrl::fromLocalFile(home.filePath(name)); }
    FileUrl fileUrl(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }

    // Members are destroyed from the bottom up, so the view goes before the browser and the model
    // it was built over, and the temporary folder goes last. Keep these four in this order.
    test::TempFolder home;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<MainViewModel> view;
    // A fixed moment instead of the real clock, so deadlines set relative to it come out the same
    // on each run.
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC);
    int seen = 0;
    int resumed = 0;
    QList<QList<FileUrl>> received;
};

// The page signal is counted along the typing: blank text gives 0, "a" gives 1, "ab" stays at 1
// because the key is still "search", and clearing the field gives 2.
TEST_F(MainViewTest, TypingKeepsOneSearchPageAndEmptyingItOnHistoryMarksTheIslandSeenOnce)
{
    // No folder is watched in this fixture, so without this the welcome would stand in for
    // History.
    model->preferences().setWelcomed(true);
    model->navigation().setSelection(SidebarItem::page(Page::history));
    // Made after the selection, so that only page changes caused by the typing are counted.
    QSignalSpy pages(view.get(), &MainViewModel::pageChanged);
    view->setSearchText(u" \n\t "_s);
    EXPECT_EQ(view->pageKey(), u"history"_s);
    EXPECT_EQ(view->pageSwitch().size(), 2);
    view->setSearchText(u"a"_s);
    view->setSearchText(u"ab"_s);
    EXPECT_EQ(model->searchEntry().searchText(), u"ab"_s);
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(view->page(), u"SearchView"_s);
    EXPECT_TRUE(view->pageSwitch().isEmpty());
    // Going from History into a search marks nothing. The mark comes when clearing the text brings
    // History back.
    EXPECT_EQ(seen, 0);
    view->setSearchText(QString());
    EXPECT_EQ(pages.size(), 2);
    EXPECT_EQ(view->page(), u"HistoryView"_s);
    EXPECT_EQ(seen, 1);
    // The page switch to the file map is a new page of sorted files too; a page elsewhere is not.
    model->navigation().setSelection(SidebarItem::page(Page::fileMap));
    model->navigation().setSelection(SidebarItem::page(Page::cleanup));
    // The file map raised the count from 1 to 2, and the cleanup page after it left it there.
    EXPECT_EQ(seen, 2);
}

TEST_F(MainViewTest, TheWindowIsTitledAfterItsPage)
{
    model->preferences().setWelcomed(true);
    QSignalSpy titles(view.get(), &MainViewModel::titleChanged);
    // The path ends in a slash, and the title must still be the folder's own name and not the
    // empty part after that slash. The folder does not exist on the disk; its path is enough for
    // the title.
    model->navigation().setSelection(SidebarItem::folderPage(FileUrl::fromPath(home.filePath(u"Tax Papers"_s) + u'/')));
    EXPECT_EQ(view->title(), u"Tax Papers"_s);
    EXPECT_EQ(titles.size(), 1);
    // A search stands in for the page, and pages that name no title of their own leave the application's.
    view->setSearchText(u"receipts"_s);
    EXPECT_EQ(view->title(), u"Quillory"_s);
    view->setSearchText(QString());
    model->navigation().setSelection(SidebarItem::page(Page::cleanup));
    EXPECT_EQ(view->title(), u"Quillory"_s);
    // History names itself with its subtitle; both go with the page.
    model->navigation().setSelection(SidebarItem::page(Page::history));
    EXPECT_EQ(view->title(), u"History \u2014 Every change Quillory made. Undo puts files back where they were."_s);
    model->navigation().setSelection(SidebarItem::page(Page::browse));
    // Compared with the browser page's own title instead of a fixed text, because the browser
    // starts in a temporary folder.
    EXPECT_EQ(view->title(), view->browserPage()->title());
    model->navigation().setSelection(SidebarItem::page(Page::overview));
    EXPECT_EQ(view->title(), u"Today"_s);
    // The welcome, owed before the first folder, stands in for the page and its title.
    model->navigation().setSelection(SidebarItem::page(Page::history));
    // The welcome is owed only while it is not done and no folder is watched, so both are set
    // here. The check of the page below makes sure that the title is then read in that state.
    model->preferences().setWelcomed(false);
    model->watchedFolders().setFolders({});
    ASSERT_EQ(view->page(), u"WelcomeView"_s);
    EXPECT_EQ(view->title(), u"Quillory"_s);
}

TEST_F(MainViewTest, DropsHandFilesAndFoldersInOrderAndRefuseTheRest)
{
    // Only the folder is made. The two files exist as names alone, and the drop hands them on all
    // the same.
    QDir(home.path()).mkpath(u"Dir"_s);
    const QList<QUrl> three{file(u"a.pdf"_s), file(u"b.txt"_s), QUrl::fromLocalFile(home.filePath(u"Dir"_s) + u'/')};
    // The first argument says whether a drag is over the window, the second whether it carries the
    // browser's own mark.
    view->hover(true, false);
    EXPECT_TRUE(view->dropping());
    EXPECT_TRUE(view->drop(three, false));
    // The drop itself ends the overlay; no hover(false, ...) comes after it.
    EXPECT_FALSE(view->dropping());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], (QList<FileUrl>{fileUrl(u"a.pdf"_s), fileUrl(u"b.txt"_s),
                                           FileUrl::fromPath(home.filePath(u"Dir"_s) + u'/')}));

    // Web links only: refused, and the inside mark goes all the same.
    received.clear();
    // A deadline still 30 seconds ahead, so that its absence after the drop can only come from the
    // drop clearing it, even though nothing was taken.
    model->folderPages().setDraggingInside(now.addSecs(30));
    EXPECT_FALSE(view->drop({QUrl(u"https://x"_s)}, false));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(model->folderPages().draggingInside().has_value());

    // A drag of the browser's own entry: no overlay and nothing taken.
    view->hover(true, true);
    EXPECT_FALSE(view->dropping());
    EXPECT_FALSE(view->drop({file(u"a.pdf"_s)}, true));
    EXPECT_TRUE(received.isEmpty());
}

// A file that has a proposal on a folder page counts as dragged from inside until the deadline,
// and is then left out of what is handed on. With the deadline at 30 seconds, the rows try 0 and
// 29, where waiting.pdf is held back, and 31, where it is taken like any other file.
TEST_F(MainViewTest, AFileWaitingOnAFolderPageIsLeftOutUntilTheInsideDeadline)
{
    const FileUrl folder = FileUrl::fromPath(home.path());
    model->watchedFolders().setFolders({folder});
    FolderState state;
    // The proposal's first argument is the file that waits; "Scan.pdf" is a different name and
    // plays no part in the drop.
    state.proposals.append(Proposal(fileUrl(u"waiting.pdf"_s), u"Scan.pdf"_s, std::nullopt, FileCategory::other,
                                    QString(), Proposal::Source::unchanged, std::nullopt));
    model->folderPages().setStates({{folder, state}});
    // Kept apart from `now`, which each round moves; the deadlines are counted from this fixed
    // start.
    const QDateTime began = now;
    const struct
    {
        int later;
        bool taken;
    } cases[] = {{0, false}, {29, false}, {31, true}};
    for (const auto &each : cases) {
        received.clear();
        // Set anew in each round because a drop clears it.
        model->folderPages().setDraggingInside(began.addSecs(30));
        now = began.addSecs(each.later);
        view->hover(true, false);
        EXPECT_EQ(view->dropping(), each.taken) << each.later;
        // Accepted in every row: other.pdf has no proposal, so there is something to take even
        // when waiting.pdf is left out. The overlay above still stays away while the drag counts
        // as from inside.
        EXPECT_EQ(view->drop({file(u"waiting.pdf"_s), file(u"other.pdf"_s)}, false), true);
        const QList<FileUrl> expected =
            each.taken ? QList{fileUrl(u"waiting.pdf"_s), fileUrl(u"other.pdf"_s)} : QList{fileUrl(u"other.pdf"_s)};
        // value(0) gives an empty list if nothing was handed over, so that case fails as a plain
        // mismatch instead of reading past the end.
        EXPECT_EQ(received.value(0), expected) << each.later;
    }
    // At the deadline itself the drag no longer counts as from inside.
    model->folderPages().setDraggingInside(began.addSecs(30));
    // The limit is exclusive: at 29 seconds the file was held back, and at exactly 30 it is handed
    // on.
    now = began.addSecs(30);
    received.clear();
    view->drop({file(u"waiting.pdf"_s)}, false);
    EXPECT_EQ(received.size(), 1);
}

// The real MainView.qml over the test's model in a window of its own.
class MainViewWindowTest : public MainViewTest
{
protected:
    // Runs after the base constructor, so the model and the view already exist. A failed ASSERT
    // here keeps the test body from running, which is why the bodies use `content` and `window`
    // without checking them.
    void SetUp() override
    {
        // Done before the content is made, so that the welcome does not cover the pages. The
        // first-start test turns it off again.
        model->preferences().setWelcomed(true);
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import Pellam\nMainView {}", QUrl(u"qrc:/main-view-test.qml"_s));
        // Passing `view` as an initial property sets it before the component is completed, so
        // bindings do not first run without a view. If creation fails the cast gives null, and the
        // assertion prints the component's errors.
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"view"_s, QVariant::fromValue<QObject *>(view.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // Two different parents: the QObject parent makes the window delete the content, and the
        // item parent on the next line puts it in the scene. Without the second nothing would be
        // drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // Comes after the content is made, since the environment is looked up through it. With
        // animations off, checks and pictures need not wait for a movement to end.
        environment()->setAnimationsOff(true);
        window->resize(1000, 640);
        // The content does not follow the window's size by itself. The tests' fixed points, such
        // as (500, 600), rely on this size of 1000 by 640.
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    // Takes the window and the content it owns away while the view they read is still there.
    // `content` must not be used after this.
    void TearDown() override { window.reset(); }
    // The engine is kept from test to test and released only after the last one, when no window
    // made from it is left.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    EnvironmentValues *environment() const { return test::environmentOf(content); }
    // The shown item named `name`, through the item tree and the popups' overlay.
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // The named item is only the holder; the page is in its `item` property. The result is null
    // when no holder shows or it holds nothing, and it must be asked for again after a page change
    // because the page may be a new object.
    QQuickItem *page() const
    {
        const QQuickItem *holder = find(u"page"_s);
        return holder ? holder->property("item").value<QQuickItem *>() : nullptr;
    }
    void pictures(const QString &name) { test::drawInBothLooks(*window, *environment(), u"main-view-"_s + name); }
    // A click in the middle of the shown item named `name`.
    void click(const QString &name)
    {
        const QQuickItem *item = find(name);
        // Leaves only this helper: the failure is recorded, but the calling test goes on with its
        // next line.
        ASSERT_TRUE(item) << name.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    QString shownText(const QString &name) const
    {
        const QQuickItem *shown = find(name);
        return shown ? shown->property("text").toString() : QString();
    }
    // A drag of `urls` (with the browser's mark when `fromBrowser`) entering the window and dropped on it.
    Qt::DropAction dragAndDrop(const QList<QUrl> &urls, bool fromBrowser, bool *overlay)
    {
        // The events below point at this data, so it has to live until the drop has been sent.
        QMimeData data;
        data.setUrls(urls);
        if (fromBrowser)
            data.setData(MainViewModel::insideMark(), "com.quillory.app");
        // The middle of the 1000 by 640 window.
        const QPoint at(500, 320);
        // Enter, move and drop are sent in the order a real drag has. The overlay is read between
        // the move and the drop, because the drop takes it away.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &move);
        *overlay = view->dropping();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &drop);
        // A refused event can still carry an action, so acceptance is looked at first and a
        // refusal is reported as IgnoreAction.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    std::unique_ptr<QQuickWindow> window;
    // Owned by the window through its parent, so it is never deleted here.
    QQuickItem *content = nullptr;
};

TEST_F(MainViewWindowTest, RoutesEveryPageAndDrawsIt)
{
    // Opening the window is enough to resume the tour, and it does so once; no page has been
    // chosen by the test yet.
    EXPECT_EQ(resumed, 1);
    const struct
    {
        SidebarItem selection;
        QString picture;
    } cases[] = {
        {SidebarItem::page(Page::overview), u"overview"_s},
        {SidebarItem::page(Page::insights), u"insights"_s},
        {SidebarItem::page(Page::history), u"history"_s},
        {SidebarItem::page(Page::fileMap), u"file-map"_s},
        {SidebarItem::page(Page::cleanup), u"cleanup"_s},
        {SidebarItem::folderPage(FileUrl::fromPath(home.path())), u"folder"_s},
        {SidebarItem::page(Page::browse), u"browse"_s},
    };
    model->watchedFolders().setFolders({FileUrl::fromPath(home.path())});
    // A folder with a state isn't read when its page shows.
    model->folderPages().setStates({{FileUrl::fromPath(home.path()), FolderState{}}});
    for (const auto &each : cases) {
        model->navigation().setSelection(each.selection);
        EXPECT_TRUE(page()) << each.picture.toStdString();
        // The History page draws its own: with no history, its empty state.
        EXPECT_EQ(find(u"emptyState"_s) != nullptr, each.picture == u"history"_s) << each.picture.toStdString();
        // The item in the window must agree with the rule: it shows exactly when the view offers
        // two halves.
        EXPECT_EQ(find(u"pageSwitch"_s) != nullptr, view->pageSwitch().size() == 2) << each.picture.toStdString();
        pictures(each.picture);
    }
    ASSERT_TRUE(page());
    // Relies on the browse row being the last in the table. The page on show must use the same
    // browser page object as the view, not one of its own.
    EXPECT_EQ(page()->property("page").value<QObject *>(), view->browserPage());

    QQuickItem *search = find(u"search"_s);
    ASSERT_TRUE(search);
    search->setProperty("text", u"invoice"_s);
    // Setting the property is not typing, so the signal that typing would send is raised by hand
    // to carry the text to the model.
    QMetaObject::invokeMethod(search, "textEdited");
    EXPECT_EQ(model->searchEntry().searchText(), u"invoice"_s);
    ASSERT_TRUE(page());
    EXPECT_TRUE(test::firstShownNamed(page(), u"results"_s));
    pictures(u"search"_s);
}

// While the search page shows, the strip above it draws no bar and no title: the page's canvas runs on under it, and
// the window takes the application's name in place of the page's title, which comes back with the page.
TEST_F(MainViewWindowTest, TheSearchPageLeavesTheToolbarBareAndUntitled)
{
    const FileUrl folder = FileUrl::fromPath(home.path());
    model->watchedFolders().setFolders({folder});
    model->folderPages().setStates({{folder, FolderState{}}});
    model->navigation().setSelection(SidebarItem::folderPage(folder));
    const QString folderTitle = view->title();
    view->setSearchText(u"invoice"_s);
    ASSERT_TRUE(page());
    ASSERT_TRUE(test::firstShownNamed(page(), u"results"_s));
    EXPECT_EQ(view->title(), u"Quillory"_s);
    EXPECT_FALSE(find(u"pageSwitch"_s));

    const QQuickItem *slot = find(u"page"_s);
    ASSERT_TRUE(slot);
    // The holder's top left corner gives both limits used below: the strip lies above its y, and
    // the sidebar lies left of its x.
    const QPointF pageTop = slot->mapToScene(QPointF(0, 0));
    // No text in the strip shows a title.
    const auto titled = test::itemsUnder(window->contentItem(), [&](const QQuickItem *item) {
        const QPointF at = item->mapToScene(QPointF(0, 0));
        const QString text = item->property("text").toString();
        // The limit on x leaves out the sidebar, where the folder's name may rightly appear, and
        // the limit on y leaves out the page itself.
        return item->isVisible() && at.x() >= pageTop.x() && at.y() < pageTop.y() &&
               (text == folderTitle || text == u"Quillory"_s);
    });
    EXPECT_TRUE(titled.isEmpty());
    // No bar: between the sidebar and Settings the strip has the colour of the page's top, fibre averaged out.
    const QImage shot = window->grabWindow();
    // Averages a block 40 pixels wide and 6 high, which is where the divisor 240 comes from. It
    // starts a quarter of the way across the page. Item coordinates serve directly as pixel
    // positions, which holds at a device pixel ratio of 1.
    const auto average = [&](int top) {
        qint64 sums[3] = {};
        const int left = int(pageTop.x() + slot->width() / 4);
        for (int y = top; y < top + 6; ++y)
            for (int x = left; x < left + 40; ++x) {
                const QColor colour = shot.pixelColor(x, y);
                sums[0] += colour.red();
                sums[1] += colour.green();
                sums[2] += colour.blue();
            }
        return std::array<int, 3>{int(sums[0] / 240), int(sums[1] / 240), int(sums[2] / 240)};
    };
    // Centres the 6 rows on the middle of the strip: with the page starting at y 52, they are rows
    // 23 to 28. The block below starts 2 pixels into the page, at row 54, to keep off the edge
    // between the two.
    const auto strip = average(int(pageTop.y() / 2) - 3);
    const auto below = average(int(pageTop.y()) + 2);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(strip[channel], below[channel], 6) << channel;

    view->setSearchText(QString());
    EXPECT_EQ(view->title(), folderTitle);
}

TEST_F(MainViewWindowTest, ATextSizeRebuildsThePageWhileTheOpenSheetStays)
{
    model->navigation().setSelection(SidebarItem::page(Page::history));
    model->closerLooks().setExplaining(
        CloserLooks::Explanation{QUuid::createUuid(), fileUrl(u"Scan.pdf"_s), std::nullopt, std::nullopt});
    QQuickItem *before = page();
    ASSERT_TRUE(before);
    // Becomes null when the item is destroyed, which proves that the old page is gone; comparing
    // addresses would not, since a new page could get the same one.
    QPointer<QQuickItem> watched(before);
    // Searched among the QObject children instead of with find, which looks only for shown items.
    // The pointer is used again after the text size changes, so it also shows that the sheet was
    // not rebuilt.
    QObject *sheet = content->findChild<QObject *>(u"whySheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("visible").toBool());
    model->preferences().setTextSize(TextSize::large);
    // Objects given to deleteLater are freed only when this event is delivered. No event loop runs
    // here, so it is delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    ASSERT_TRUE(page());
    EXPECT_TRUE(find(u"emptyState"_s)) << "the History page drawn again";
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_TRUE(model->closerLooks().explaining().has_value());
    pictures(u"why-sheet"_s);

    // Closing the sheet clears what it explained.
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_FALSE(model->closerLooks().explaining().has_value());
}

TEST_F(MainViewWindowTest, TheConsentSheetAsksAndIsAnsweredByItsButtonsOrEscape)
{
    using Store = Consent::Store;
    const struct
    {
        Store store;
        // Either the name of the button to click or "escape", which sends the key instead.
        const char *answer;
        QString title;
        QString body;
        // The key in the profile's defaults under which the answer is kept.
        QString kept;
        bool yes;
    } rows[] = {
        {Store::calendar, "allow", u"Allow Quillory to read your calendar?"_s,
         u"Quillory names photo occasions after the events on those days. It reads your calendar on this computer and "
         u"sends nothing anywhere."_s,
         u"calendarAccess"_s, true},
        {Store::contacts, "refuse", u"Allow Quillory to read your contacts?"_s,
         u"Quillory names photo occasions after birthdays. It reads your contacts on this computer and sends nothing "
         u"anywhere."_s,
         u"contactsAccess"_s, false},
        {Store::reminders, "escape", u"Allow Quillory to add reminders?"_s,
         u"Quillory adds reminders for bills and papers that run out, only when you ask."_s, u"remindersAccess"_s,
         false},
    };
    // Escape reaches the sheet through the window's keyboard handling, so the window has to be
    // active first.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    QObject *sheet = content->findChild<QObject *>(u"consentSheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->property("visible").toBool()) << "no question, no sheet";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.answer);
        // The sheet is up as soon as request returns, with no waiting. The task's own result is
        // not read; the answer is checked through the defaults.
        QCoro::Task<bool> asked = model->consent().request(row.store);
        EXPECT_TRUE(sheet->property("visible").toBool());
        EXPECT_EQ(shownText(u"consentTitle"_s), row.title);
        EXPECT_EQ(shownText(u"consentBody"_s), row.body);
        EXPECT_EQ(shownText(u"refuse"_s), u"Don\u2019t Allow"_s);
        EXPECT_EQ(shownText(u"allow"_s), u"Allow"_s);
        if (QString::fromLatin1(row.answer) == u"escape"_s)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            click(QString::fromLatin1(row.answer));
        EXPECT_FALSE(sheet->property("visible").toBool());
        EXPECT_TRUE(model->consent().asking().isEmpty());
        // The stored value is optional, so an unanswered question differs from a refusal. Both
        // refusing and Escape must leave a stored false; an empty value would not compare equal to
        // it.
        EXPECT_EQ(model->profile().defaults->boolean(row.kept), row.yes);
    }
}

TEST_F(MainViewWindowTest, TwoQuestionsAreAskedOneAfterTheOther)
{
    QCoro::Task<bool> calendar = model->consent().request(Consent::Store::calendar);
    // Asked while the first question is still open, so it waits its turn: the title below is still
    // the calendar's.
    QCoro::Task<bool> contacts = model->consent().request(Consent::Store::contacts);
    QObject *sheet = content->findChild<QObject *>(u"consentSheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(shownText(u"consentTitle"_s), u"Allow Quillory to read your calendar?"_s);
    pictures(u"consent-sheet"_s);
    click(u"allow"_s);
    EXPECT_TRUE(sheet->property("visible").toBool()) << "the second question follows the first";
    EXPECT_EQ(shownText(u"consentTitle"_s), u"Allow Quillory to read your contacts?"_s);
    EXPECT_EQ(model->profile().defaults->boolean(u"calendarAccess"_s), true);
    // No value at all yet: answering the calendar question must not answer the waiting one.
    EXPECT_FALSE(model->profile().defaults->boolean(u"contactsAccess"_s).has_value());
    click(u"refuse"_s);
    EXPECT_FALSE(sheet->property("visible").toBool());
    EXPECT_EQ(model->profile().defaults->boolean(u"contactsAccess"_s), false);
}

TEST_F(MainViewWindowTest, DropsOnTheWindowAndTheOverlay)
{
    QDir(home.path()).mkpath(u"Dir"_s);
    const QList<QUrl> three{file(u"a.pdf"_s), file(u"b.txt"_s), QUrl::fromLocalFile(home.filePath(u"Dir"_s))};
    bool overlay = false;
    EXPECT_EQ(dragAndDrop(three, false, &overlay), Qt::CopyAction);
    EXPECT_TRUE(overlay);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].size(), 3);
    EXPECT_EQ(received[0][0], fileUrl(u"a.pdf"_s));

    received.clear();
    EXPECT_EQ(dragAndDrop({QUrl(u"https://x"_s)}, false, &overlay), Qt::IgnoreAction);
    EXPECT_EQ(dragAndDrop({file(u"a.pdf"_s)}, true, &overlay), Qt::IgnoreAction);
    // Each call overwrites `overlay`, so this speaks of the last one, the drag with the browser's
    // mark.
    EXPECT_FALSE(overlay);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(view->dropping());

    view->hover(true, false);
    pictures(u"drop"_s);
    view->hover(false, false);
}

TEST_F(MainViewWindowTest, BannersAndThePaletteBackdrop)
{
    model->navigation().setSelection(SidebarItem::page(Page::overview));
    // Looks the item up at each call, so a banner that was made anew is found. With no banner
    // shown the text is empty.
    const auto banner = [this] {
        const QQuickItem *text = find(u"bannerText"_s);
        return text ? text->property("text").toString() : QString();
    };
    model->banners().setImporting(std::pair{3, 10});
    EXPECT_EQ(banner(), u"Copying from the card, 3 of 10\u2026"_s);
    pictures(u"banner-import"_s);
    // Cleared before the next banner is set, because a running import would win over it.
    model->banners().setImporting(std::nullopt);
    model->banners().setLookingInside(fileUrl(u"Scan 1.pdf"_s));
    EXPECT_EQ(banner(), u"Looking inside \u201cScan 1.pdf\u201d\u2026"_s);
    pictures(u"banner-looking"_s);
    model->banners().setLookingInside(std::nullopt);

    model->navigation().setCommandBarShown(true);
    QQuickItem *palette = find(u"commandBarCard"_s);
    ASSERT_TRUE(palette);
    // A click on the card's header, beside the key cap, stays on the card.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      palette->mapToScene(QPointF(palette->width() - 6, 28)).toPoint());
    EXPECT_TRUE(model->navigation().commandBarShown());
    // Low in the window, outside the card, so this click lands on the backdrop and closes the
    // palette.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(500, 600));
    EXPECT_FALSE(model->navigation().commandBarShown());
}

// A first start: the welcome covers the whole window, its main button in reach and clearly drawn, until it is done; a
// folder coming in meanwhile (here as the command line hands it over) is watched under it.
TEST_F(MainViewWindowTest, UntilTheWelcomeIsDoneItCoversTheWindow)
{
    // Undoes what SetUp did. No folder is watched yet, so the welcome is owed again.
    model->preferences().setWelcomed(false);
    model->navigation().setSelection(SidebarItem::page(Page::overview));
    ASSERT_TRUE(view->welcomeOwed());
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(u"mainButton"_s); }, test::patience()));
    const QQuickItem *cover = find(u"welcome"_s);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->mapRectToScene(cover->boundingRect()), QRectF(QPointF(), window->size()));
    const QQuickItem *begin = find(u"mainButton"_s);
    EXPECT_EQ(begin->property("text").toString(), u"Begin"_s);
    const QRectF box = begin->mapRectToScene(begin->boundingRect());
    EXPECT_TRUE(QRectF(QPointF(), window->size()).contains(box));
    EXPECT_FALSE(find(u"pageSwitch"_s));
    // Drawn by the software renderer, which draws no shadows: the button shows by its own capsule and label.
    QList<QImage> drawn;
    test::drawInBothLooks(*window, *environment(), u"main-view-first-start"_s, &drawn);
    // A button's `contentItem` is its label; its box tells the contrast measurement where the text
    // is.
    const QQuickItem *label = begin->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(label);
    const QRectF labelBox = label->mapRectToScene(label->boundingRect());
    for (const QImage &picture : drawn) {
        // The sample point lies a quarter of the height in from the left edge, at mid height. For
        // a button 200 by 40 that is 10 pixels in, within the rounded end and on the fill, not on
        // the outline.
        const test::SurfaceContrast shown =
            test::surfaceContrast(picture, box, {box.left() + box.height() / 4, box.center().y()}, labelBox);
        EXPECT_GE(shown.edge, 3.0);
        EXPECT_GE(shown.label, 4.5);
    }

    ASSERT_TRUE(QDir(home.path()).mkpath(u"Inbox"_s));
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    // Given a state before it arrives, so that the folder isn't read when its page shows.
    model->folderPages().setStates({{inbox, FolderState{}}});
    model->sortRuns().receive({inbox});
    // A watched folder is enough to end welcomeOwed and route to the folder's page. The cover goes
    // by the welcomed flag instead, so it stays until that is set below.
    EXPECT_FALSE(view->welcomeOwed());
    EXPECT_EQ(view->page(), u"FolderView"_s);
    EXPECT_TRUE(find(u"welcome"_s)) << "still to be done";
    model->preferences().setWelcomed(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !find(u"welcome"_s); }, test::patience()));
}

// Whatever opens on top of the page, Escape closes it (the viewer first); Space closes the viewer it opened, and so
// does a click beside its card. The viewer takes no focus from the page.
TEST_F(MainViewWindowTest, EscapeClosesWhatIsOnTopAndTheViewerTakesNoFocus)
{
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    model->navigation().setSelection(SidebarItem::page(Page::history));
    const auto viewerName = [this] {
        const QQuickItem *text = find(u"viewerName"_s);
        return text ? text->property("text").toString() : QString();
    };
    model->navigation().setCommandBarShown(true);
    // Opened after the palette and lying over it, so the first Escape must close the viewer alone
    // and the second the palette.
    model->closerLooks().preview(fileUrl(u"Scan.pdf"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewerName() == u"Scan.pdf"_s; }, test::patience()));
    const QQuickItem *viewer = find(u"viewer"_s);
    ASSERT_TRUE(viewer);
    const QQuickItem *focused = window->activeFocusItem();
    // No focused item at all is fine too; what must not happen is focus inside the viewer.
    EXPECT_TRUE(!focused || !viewer->isAncestorOf(focused));
    pictures(u"viewer"_s);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->previewing());
    EXPECT_TRUE(model->navigation().commandBarShown());
    // The palette itself shows, and no sentence stands in for it.
    EXPECT_TRUE(find(u"commandBarCard"_s));
    const QString standIn = u"The command bar isn\u2019t built yet."_s;
    EXPECT_TRUE(test::itemsUnder(window->contentItem(), [&standIn](const QQuickItem *item) {
                    return item->property("text").toString() == standIn;
                }).isEmpty());
    pictures(u"command-bar"_s);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->navigation().commandBarShown());

    model->closerLooks().preview(fileUrl(u"Scan.pdf"_s));
    // Sent without waiting for the card to show: previewing is already on when preview returns,
    // and Space goes by that.
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_FALSE(view->previewing());
    model->closerLooks().preview(fileUrl(u"Scan.pdf"_s));
    // Here the viewer has to be on the screen first, because the click below is aimed beside its
    // card, near the left edge of the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewerName().isEmpty(); }, test::patience()));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, window->height() / 2));
    EXPECT_FALSE(view->previewing());
    // With nothing open, Escape and Space are the page's own.
    EXPECT_FALSE(view->closeTop());
}

} // namespace
