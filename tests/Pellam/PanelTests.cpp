// The tray panel, its window and the tray icon: the panel's rules without a window, then the real QML panel drawn
// offscreen, typed into, switched and clicked, and drawn to PNGs light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/SortingMarks.h"
#include "Model/WatchedFolders.h"
#include "ModelRows.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Sheets/ReviewSheetModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Panel/MenuBarPanel.h"
#include "Shell/MenuBarLabel.h"
#include "Shell/PanelWindow.h"
#include "Shell/ScreenParts.h"

#include "Support/LogCapture.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "SharedQuickEngine.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Each fixture test writes proposals, history or settings into one AppModel, then reads the answer
// from the panel, its row lists or its drawn items. What would reach outside the panel comes back
// as words in `done`, so a test can compare both the deed and its order. A test that looks at
// drawn items calls show() first, since find(), text() and centre() search the window it makes.
// The panel's clock is the member `now`, which stands at `monday` until a test moves it, so the
// limits of a day and a week can be tried to the second. Importing the plugin by name links in the
// statically built QML module.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Monday 14 December 2026, 10:00 UTC.
const QDateTime monday(QDate(2026, 12, 14), QTime(10, 0), QTimeZone::utc());

// Makes a move from Downloads to Bills under the same file name. Each call draws a new id and a
// new batch, so two entries with the same name still count as different ones. The paths are just
// text; a test that needs real files sets `from` and `to` itself.
HistoryEntry entry(const QString &name, const QDateTime &date, bool undone = false)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = date,
                        .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                        .to = FileUrl::fromPath(u"/home/ann/Documents/Bills/"_s + name),
                        .undone = undone};
}

// Takes the part after the last slash of where each file went and keeps the order of the entries,
// so comparing the result with a list also checks the sorting.
QStringList names(const QList<HistoryEntry> &entries)
{
    QStringList found;
    for (const HistoryEntry &each : entries)
        found.append(each.to.path().section(u'/', -1));
    return found;
}

// The fixture puts this folder under watch, which is what makes proposals on its page count for
// the review row.
const FileUrl downloads = FileUrl::fromPath(u"/home/ann/Downloads"_s);

// A folder page with `count` proposals waiting.
FolderState page(const FileUrl &folder, int count)
{
    // The files are numbered from scan0.pdf, so each proposal is about a file of its own although
    // all suggest the same new name. A count of 0 gives a page that exists and holds nothing.
    FolderState state;
    for (int index = 0; index < count; ++index)
        state.proposals.append(Proposal(folder.appending(u"scan%1.pdf"_s.arg(index)), u"Scan.pdf"_s, std::nullopt,
                                        FileCategory::other, QString(), Proposal::Source::unchanged, std::nullopt));
    return state;
}

// `count` proposals waiting in the watched Downloads page.
QHash<FileUrl, FolderState> waiting(int count)
{
    // Names Downloads alone, so a test that wants other pages as well has to build the whole hash
    // itself.
    return {{downloads, page(downloads, count)}};
}

// Types the text key by key into the window's focused item.
void type(QWindow *window, const char *text)
{
    // Sends one key per byte, so the text must be plain ASCII. The window hands the keys to
    // whichever item has the focus; wait until the window is active before typing.
    for (const char *key = text; *key; ++key)
        QTest::keyClick(window, *key);
}

// A model over a test profile, and a panel over it whose outside actions are written into `done` in order.
class PanelTest : public testing::Test
{
protected:
    // Builds the model, then the panel over it, and only then watches Downloads, so the panel also
    // has to notice a folder that comes after it was made.
    PanelTest()
    {
        // The default locale belongs to the whole process. Fixing it keeps texts that depend on it
        // the same on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model = std::make_unique<AppModel>(AppModel::Services::test(folder.path()));
        QObject::connect(&model->navigation(), &Navigation::windowRequestsChanged,
                         [this] { done.append(u"window"_s); });
        MenuBarPanel::Services services;
        QObject::connect(&model->navigation(), &Navigation::settingsRequestsChanged,
                         [this] { done.append(u"settings"_s); });
        services.quit = [this] { done.append(u"quit"_s); };
        // Reads the member at the time of the call, not a copy made here, so a test can still move
        // `now` after the panel has been built.
        services.now = [this] { return now; };
        // An American week starts on Sunday. With `monday` as the time, a file sorted on Sunday
        // evening therefore still belongs to this week in the fixture tests.
        services.calendar = [] { return Reminders::Calendar{.zone = QTimeZone::utc(), .locale = u"en_US"_s}; };
        panel = std::make_unique<MenuBarPanel>(PanelWindow::panelParts(*model), services);
        model->watchedFolders().setFolders({downloads});
        QObject::connect(panel.get(), &MenuBarPanel::closeRequested, [this] { done.append(u"close"_s); });
    }

    // The window refers to the panel, so it goes first, while the panel, the model and the test's
    // locale are still in place. The default locale is then set to C for whatever runs next in
    // this process.
    ~PanelTest() override
    {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The real panel in a window, in the look `look`; shown and active.
    QQuickItem *show()
    {
        // Motion is switched off before the window opens, so the first frame already has the final
        // values. The empty rectangle means that the icon's place is unknown. A missing exposure
        // is reported with EXPECT, because ASSERT can't be used in a function that returns a
        // value.
        window = std::make_unique<PanelWindow>(*panel, test::SharedQuickEngine::get());
        window->environment()->setAnimationsOff(true);
        window->open(QRect());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window(), test::patience()));
        return window->content();
    }

    // The shown item named `name`, found through the item tree (a repeater's items have no object parent).
    QQuickItem *find(const QString &name) const
    {
        // Hidden items are found too, which is how the tests can ask whether the card is visible.
        // The first match is taken; with none, the test is marked as failed but runs on, and the
        // caller gets null.
        QQuickItem *item = test::itemsUnder(window->window()->contentItem(), [&](const QQuickItem *each) {
                               return each->objectName() == name;
                           }).value(0);
        if (!item)
            ADD_FAILURE() << "no item " << name.toStdString();
        return item;
    }
    // An item without a `text` property reads as an empty string, so compare with an empty text
    // only where the item is known to have one.
    QString text(const QString &name) const { return find(name)->property("text").toString(); }
    QPoint centre(const QString &name) const
    {
        // Scene coordinates are what QTest's mouse calls expect for a window. Ask again after
        // anything that may move the item, as the point isn't kept up to date.
        const QQuickItem *item = find(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Draws the window and saves panel-<name>-light.png and panel-<name>-dark.png in the gallery folder.
    void pictures(const QString &name)
    {
        // An ASSERT in here leaves this helper alone, not the test that called it; the test is
        // still marked as failed.
        for (const char *look : {"light", "dark"}) {
            window->environment()->setAppearance(QString::fromLatin1(look));
            // Laid on a plain desktop: the window itself is see-through.
            window->window()->setColor(look == std::string_view("dark") ? QColor(0x30, 0x34, 0x3A)
                                                                        : QColor(0xC9, 0xD3, 0xDD));
            // The spy is set up before the redraw is asked for, so the frame can't slip by unseen.
            // Waiting for it means the look just set has been drawn before the picture is taken.
            QSignalSpy drawn(window->window(), &QQuickWindow::frameSwapped);
            window->window()->update();
            ASSERT_TRUE(drawn.wait(test::patience()));
            const QString file = u"panel-%1-%2.png"_s.arg(name, QString::fromLatin1(look));
            EXPECT_TRUE(window->window()->grabWindow().save(QDir(test::galleryFolder()).filePath(file)))
                << file.toStdString();
        }
    }

    // The QML engine is shared by the tests of this suite and released once, after the last of
    // them, when no fixture holds a window on it any more.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes before the panel, the panel before the model, and the model before the folder
    // that holds its profile.
    test::TempFolder folder;
    std::unique_ptr<AppModel> model;
    QDateTime now = monday;
    // Words for what the panel asked for, oldest first: "close", "window", "settings" and "quit".
    // Clear it between steps to see one step by itself.
    QStringList done;
    std::unique_ptr<MenuBarPanel> panel;
    std::unique_ptr<PanelWindow> window;
};

} // namespace

// Histories run from the oldest entry to the newest, while the answer starts with the newest. An
// entry has to be less than a day old, not undone and among the last sixty to be shown.
TEST(MenuBarPanelRules, JustSortedKeepsTheNewestThreeOfTheLastDayAmongTheLastSixty)
{
    struct Case
    {
        const char *what;
        QList<HistoryEntry> history;
        QStringList shown;
    };
    // Appended as 50, 40, 30, 20 and 10 minutes old, which is the order a real history has. The
    // three newest, turned round, are 10, 20 and 30.
    QList<HistoryEntry> fiveRecent;
    for (int minute = 50; minute >= 10; minute -= 10)
        fiveRecent.append(entry(u"%1.pdf"_s.arg(minute), monday.addSecs(-60 * minute)));
    // Sixty undone entries follow the good one, which makes it the sixty-first from the end.
    // Undone entries use up places among the sixty, so the search stops before it reaches a file
    // that is merely an hour old.
    QList<HistoryEntry> buried{entry(u"older.pdf"_s, monday.addSecs(-3600))};
    for (int index = 0; index < 60; ++index)
        buried.append(entry(u"undone.pdf"_s, monday.addSecs(-60), true));
    const Case cases[] = {
        {"five of the last hour", fiveRecent, {u"10.pdf"_s, u"20.pdf"_s, u"30.pdf"_s}},
        {"a day old exactly", {entry(u"day.pdf"_s, monday.addSecs(-86400))}, {}},
        {"a second short of a day", {entry(u"day.pdf"_s, monday.addSecs(-86399))}, {u"day.pdf"_s}},
        {"undone",
         {entry(u"kept.pdf"_s, monday.addSecs(-90)), entry(u"back.pdf"_s, monday.addSecs(-60), true)},
         {u"kept.pdf"_s}},
        {"behind sixty undone", buried, {}},
        {"no history", {}, {}},
    };
    for (const Case &each : cases)
        EXPECT_EQ(names(MenuBarPanel::justSorted(each.history, monday)), each.shown) << each.what;
}

// The same history is counted under two calendars, so a difference between the two answers can
// come from nothing but the first day of the week.
TEST(MenuBarPanelRules, TheWeekStartsOnTheLocalesFirstWeekday)
{
    // Sunday evening: this week in the United States, last week in Britain, and less than a day old either way.
    const QList<HistoryEntry> history{entry(u"sunday.pdf"_s, monday.addSecs(-14 * 3600)),
                                      entry(u"monday.pdf"_s, monday.addSecs(-3600)),
                                      entry(u"undone.pdf"_s, monday.addSecs(-60), true)};
    // Fourteen hours before Monday 10:00 is Sunday 13 December, 20:00. The American week began at
    // that day's midnight and holds both files; the British one began on the 14th and holds just
    // the file of 09:00. The undone entry counts in neither.
    EXPECT_EQ(MenuBarPanel::sortedThisWeek(history, monday, {.zone = QTimeZone::utc(), .locale = u"en_US"_s}), 2);
    EXPECT_EQ(MenuBarPanel::sortedThisWeek(history, monday, {.zone = QTimeZone::utc(), .locale = u"en_GB"_s}), 1);
    // No calendar is passed here: the list goes by age alone, and 14 hours is inside the day
    // whatever the week says.
    EXPECT_EQ(names(MenuBarPanel::justSorted(history, monday)), (QStringList{u"monday.pdf"_s, u"sunday.pdf"_s}));
}

// Zero takes the plural in the caption but has a title of its own in the row, and it is the one
// count that makes the row unavailable.
TEST_F(PanelTest, TextsFollowTheWaitingCount)
{
    struct Case
    {
        int pending;
        QString caption;
        QString review;
    };
    const Case cases[] = {{0, u"files waiting"_s, u"Nothing waiting for review"_s},
                          {1, u"file waiting"_s, u"Review 1 suggestion…"_s},
                          {2, u"files waiting"_s, u"Review 2 suggestions…"_s}};
    QSignalSpy changed(panel.get(), &MenuBarPanel::pendingChanged);
    for (const Case &each : cases) {
        model->folderPages().setStates(waiting(each.pending));
        EXPECT_EQ(panel->pending(), each.pending);
        EXPECT_EQ(panel->waitingCaption(), each.caption);
        const QVariantMap review = test::rowOf(*panel->rows(), 0);
        EXPECT_EQ(review[u"title"_s].toString(), each.review);
        EXPECT_EQ(review[u"available"_s].toBool(), each.pending > 0);
    }
    // The signal comes once for each setting of the states, even for the first case, where the
    // count was 0 before and stays 0. Whoever listens can't take it as proof of a new number.
    EXPECT_EQ(changed.size(), 3);
    // The model still holds the last case, so the first title speaks of 2. The whole column is
    // compared to pin the order of the rows as well.
    EXPECT_EQ(test::column(*panel->rows(), u"title"_s),
              (QVariantList{u"Review 2 suggestions…"_s, u"Open Quillory"_s, u"History"_s, u"Settings…"_s,
                            u"Quit Quillory"_s}));
}

// Both lists must change by the smallest step that is true, since a reset would make the view
// build its rows again. The testers listen for the whole test and abort it if a list's signals and
// contents ever disagree.
TEST_F(PanelTest, ListsFollowTheModelRowByRow)
{
    const auto fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;
    const QAbstractItemModelTester commandsTester(panel->rows(), fatal);
    const QAbstractItemModelTester sortedTester(panel->justSortedRows(), fatal);
    EXPECT_EQ(test::column(*panel->rows(), u"key"_s),
              (QVariantList{u"review"_s, u"open"_s, u"history"_s, u"settings"_s, u"quit"_s}));
    // Starting the spies at a count of 1 matters: going from 1 to 2 leaves the row available, so
    // the title is the one role that may be told. Coming from 0, the availability would change
    // too.
    model->folderPages().setStates(waiting(1));
    QSignalSpy commands(panel->rows(), &RowList::dataChanged);
    QSignalSpy commandsReset(panel->rows(), &RowList::modelReset);

    // A new count: the first row's title, and nothing else.
    model->folderPages().setStates(waiting(2));
    // The first two arguments of dataChanged are the corners of the changed range. Both lying in
    // row 0 shows that the other four rows weren't touched.
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(commands[0][1].toModelIndex().row(), 0);
    EXPECT_EQ(test::rolesTold(*panel->rows(), commands[0]), QStringList{u"title"_s});
    // Nothing waiting: the title and the row's availability.
    model->folderPages().setStates(waiting(0));
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(test::rolesTold(*panel->rows(), commands[1]), (QStringList{u"title"_s, u"available"_s}));
    EXPECT_TRUE(commandsReset.isEmpty());

    // A file sorted goes in on top; one undone comes out; the others stay where they are.
    RowList &sorted = *panel->justSortedRows();
    // For rowsInserted and rowsRemoved, argument 0 is the parent and argument 1 the first row, so
    // `[1][1]` below reads as the place where the second insertion went.
    QSignalSpy inserted(&sorted, &RowList::rowsInserted);
    QSignalSpy removed(&sorted, &RowList::rowsRemoved);
    QSignalSpy sortedChanged(&sorted, &RowList::dataChanged);
    QSignalSpy sortedReset(&sorted, &RowList::modelReset);
    QList<HistoryEntry> history{entry(u"Gas Bill.pdf"_s, monday.addSecs(-600))};
    model->historyKeeping().setHistory(history);
    history.append(entry(u"Water Bill.pdf"_s, monday.addSecs(-60)));
    model->historyKeeping().setHistory(history);
    // Gas Bill went into the empty list, then Water Bill, nine minutes newer, went in above it at
    // row 0. The names are shown without their extension.
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 0);
    EXPECT_EQ(test::column(sorted, u"name"_s), (QVariantList{u"Water Bill"_s, u"Gas Bill"_s}));
    // The ids are the history's own, written without braces, so a row can be traced back to its
    // entry even when two files have the same name.
    EXPECT_EQ(test::column(sorted, u"entryId"_s), (QVariantList{history[1].id.toString(QUuid::WithoutBraces),
                                                                history[0].id.toString(QUuid::WithoutBraces)}));
    // The entry stays in the history and is just marked, yet its row has to leave the list. Gas
    // Bill moves up to row 0 by the removal alone, without being told as changed.
    history[1].undone = true;
    model->historyKeeping().setHistory(history);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_TRUE(sortedChanged.isEmpty());
    EXPECT_TRUE(sortedReset.isEmpty());
    EXPECT_EQ(test::column(sorted, u"name"_s), QVariantList{u"Gas Bill"_s});
}

// A question of white space alone is no question: nothing closes, nothing opens and the typed text
// stays. The return mark goes by the text as typed, so it shows even then.
TEST_F(PanelTest, FindSearchesTheTrimmedTextAfterClosingTheMenu)
{
    panel->setQuestion(u"  "_s);
    panel->find();
    EXPECT_EQ(panel->question(), u"  "_s);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(panel->showsReturn());

    // Another page than the starting one is chosen on purpose, to show that a search leaves the
    // main window's selection where it was.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::insights));
    // The blank in front and the line break behind are cut before the search, so the model gets
    // "tax". The panel's own question is emptied afterwards, which also takes the return mark
    // away.
    panel->setQuestion(u" tax\n"_s);
    panel->find();
    EXPECT_EQ(done, (QStringList{u"close"_s, u"window"_s}));
    EXPECT_EQ(model->searchEntry().searchText(), u"tax"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::insights));
    EXPECT_TRUE(panel->question().isEmpty());
    EXPECT_FALSE(panel->showsReturn());
}

// A row that acts asks the panel to close first, and the order of the words in `done` proves it.
// The disabled row doesn't even close the panel.
TEST_F(PanelTest, RowsCloseTheMenuBeforeActingAndTheDisabledOneDoesNothing)
{
    panel->choose(int(MenuBarPanel::Row::review));
    EXPECT_TRUE(done.isEmpty()) << "nothing waits: the row is disabled";

    model->folderPages().setStates(waiting(1));
    struct Case
    {
        MenuBarPanel::Row row;
        QStringList done;
    };
    // Review, open and history all end in the main window and look alike in `done`; the loop tells
    // review and history apart by what they leave in the model.
    const Case cases[] = {{MenuBarPanel::Row::review, {u"close"_s, u"window"_s}},
                          {MenuBarPanel::Row::open, {u"close"_s, u"window"_s}},
                          {MenuBarPanel::Row::history, {u"close"_s, u"window"_s}},
                          {MenuBarPanel::Row::settings, {u"close"_s, u"settings"_s}},
                          {MenuBarPanel::Row::quit, {u"close"_s, u"quit"_s}}};
    for (const Case &each : cases) {
        done.clear();
        panel->choose(int(each.row));
        EXPECT_EQ(done, each.done) << int(each.row);
        if (each.row == MenuBarPanel::Row::review)
            EXPECT_EQ(model->sortRuns().reviewing(), downloads);
        if (each.row == MenuBarPanel::Row::history)
            EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    }
}

// The review row names the count of the sheet it opens, however the pages change: pages of folders that aren't
// watched (browsed) never count, and a folder that gains or loses proposals moves the number with it.
TEST_F(PanelTest, TheReviewRowSaysAsManyAsItsSheetShows)
{
    const FileUrl desktop = FileUrl::fromPath(u"/home/ann/Desktop"_s);
    const FileUrl browsed = FileUrl::fromPath(u"/home/ann/Browsed"_s);
    // The order of this list decides which sheet the row opens: the first watched folder that has
    // proposals.
    model->watchedFolders().setFolders({downloads, desktop});
    // The sheet is given a plain pointer to its page. Declared second, it is destroyed first, and
    // because both are held by pointer, their addresses stay the same when the pair moves into the
    // vector.
    struct Sheet
    {
        std::unique_ptr<FolderViewModel> page;
        std::unique_ptr<ReviewSheetModel> sheet;
    };
    std::vector<Sheet> sheets;
    // The browsed folder gets a real page and sheet too, so the loop below can show that its sheet
    // stays shut although proposals are waiting there.
    for (const FileUrl &folder : {downloads, desktop, browsed}) {
        Sheet made{std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, FolderViewModel::Services{}),
                   std::make_unique<ReviewSheetModel>()};
        made.sheet->setPage(made.page.get());
        sheets.push_back(std::move(made));
    }
    struct Case
    {
        const char *what;
        int downloads, desktop, browsed;
        // The sheet the row opens and its rows; none when nothing waits in a watched folder.
        std::optional<FileUrl> opens;
        int rows;
    };
    // The cases run on one model, each starting from the pages of the one before. The row gives
    // the count of a single folder, not a sum: with 2 in Downloads, 3 on the Desktop and 5 in the
    // browsed folder it says 2, because that is what the sheet it opens will show.
    const Case cases[] = {
        {"only the browsed page holds proposals", 0, 0, 5, std::nullopt, 0},
        {"the second watched folder gains some", 0, 3, 5, desktop, 3},
        {"the first watched folder gains some", 2, 3, 5, downloads, 2},
        {"the first gains more", 45, 3, 5, downloads, 45},
        {"the first loses them all", 0, 3, 5, desktop, 3},
        {"every watched folder loses them", 0, 0, 43, std::nullopt, 0},
    };
    for (const Case &each : cases) {
        model->folderPages().setStates({{downloads, page(downloads, each.downloads)},
                                        {desktop, page(desktop, each.desktop)},
                                        {browsed, page(browsed, each.browsed)}});
        const QVariantMap row = test::rowOf(*panel->rows(), 0);
        EXPECT_EQ(row[u"title"_s].toString(), MenuBarPanel::reviewTitle(each.rows)) << each.what;
        EXPECT_EQ(row[u"available"_s].toBool(), each.rows > 0) << each.what;
        EXPECT_EQ(model->sortRuns().reviewTarget(), each.opens) << each.what;

        // Chosen even when the row is unavailable; then nothing may be under review afterwards.
        panel->choose(int(MenuBarPanel::Row::review));
        EXPECT_EQ(model->sortRuns().reviewing(), each.opens) << each.what;
        for (const Sheet &shown : sheets) {
            // An empty `opens` equals no folder, so in those cases all three sheets are expected
            // to stay shut.
            const bool opened = shown.page->folder() == each.opens;
            EXPECT_EQ(shown.sheet->presented(), opened) << each.what;
            if (opened) {
                EXPECT_EQ(shown.sheet->total(), each.rows) << each.what;
                EXPECT_EQ(shown.sheet->rowCount(), each.rows) << each.what;
            }
        }
        // Ends the review before the next case. Left standing, it could pass for the answer of a
        // row that did nothing.
        model->sortRuns().setReviewing(std::nullopt);
    }

    // Letting the folder go that the row would open moves the row on to the next.
    model->folderPages().setStates({{downloads, page(downloads, 2)}, {desktop, page(desktop, 3)}});
    // The pages aren't set again: Downloads still holds its 2 proposals but is no longer watched,
    // so the row has to move on to the Desktop's 3 on the change of folders alone.
    model->watchedFolders().setFolders({desktop});
    EXPECT_EQ(test::rowOf(*panel->rows(), 0)[u"title"_s].toString(), u"Review 3 suggestions…"_s);
}

// Switching on writes two things: the setting itself and the moment since when sorting is
// automatic. The subtitle and the symbol follow the same setting.
TEST_F(PanelTest, TheSwitchWritesAutomaticSorting)
{
    EXPECT_FALSE(panel->automatic());
    EXPECT_EQ(panel->autoSortSubtitle(), u"New files wait for you"_s);
    EXPECT_EQ(panel->autoSortSymbol(), u"bolt"_s);
    QSignalSpy changed(panel.get(), &MenuBarPanel::automaticChanged);
    panel->setAutomatic(true);
    EXPECT_TRUE(model->preferences().settings().automatic);
    EXPECT_TRUE(model->sortingMarks().automaticSince().has_value());
    EXPECT_EQ(panel->autoSortSubtitle(), u"New files, as they arrive"_s);
    EXPECT_EQ(panel->autoSortSymbol(), u"bolt.fill"_s);
    // Asks for at least one signal and leaves the exact number open.
    EXPECT_FALSE(changed.isEmpty());
}

// First the drawn texts are compared with a model filled before the window opened, then with one
// changed under the open window, so both the first binding and its updates are covered.
TEST_F(PanelTest, QmlShowsTheTextsAndCountsByteForByte)
{
    model->folderPages().setStates(waiting(1));
    model->historyKeeping().setHistory({entry(u"Sunday Bill.pdf"_s, monday.addSecs(-14 * 3600)),
                                        entry(u"Water Bill 2026.pdf"_s, monday.addSecs(-60))});
    show();
    EXPECT_EQ(text(u"waitingCount"_s), u"1"_s);
    EXPECT_EQ(text(u"waitingCaption"_s), u"file waiting"_s);
    // The week's number is drawn by child items that roll, so its value is read from `shownText`
    // and not from a `text` property.
    EXPECT_EQ(find(u"weekCount"_s)->property("shownText").toString(), u"2"_s);
    EXPECT_EQ(text(u"weekCaption"_s), u"sorted this week"_s);
    EXPECT_EQ(text(u"searchPrompt"_s), u"Find a file by what it is"_s);
    EXPECT_EQ(text(u"autoSortSubtitle"_s), u"New files wait for you"_s);
    EXPECT_TRUE(find(u"justSortedCard"_s)->isVisible());
    EXPECT_TRUE(find(u"justSorted:Water Bill 2026"_s));
    const QStringList titles{u"Review 1 suggestion…"_s, u"Open Quillory"_s, u"History"_s, u"Settings…"_s,
                             u"Quit Quillory"_s};
    for (int row = 0; row < titles.size(); ++row)
        EXPECT_EQ(find(u"row%1"_s.arg(row))->property("title").toString(), titles[row]);

    // The open window has to follow by itself. No wait is needed here, as the bindings are worked
    // out while the model is being set.
    model->folderPages().setStates(waiting(2));
    model->historyKeeping().setHistory({});
    EXPECT_EQ(text(u"waitingCaption"_s), u"files waiting"_s);
    EXPECT_EQ(find(u"row0"_s)->property("title").toString(), u"Review 2 suggestions…"_s);
    EXPECT_EQ(find(u"weekCount"_s)->property("shownText").toString(), u"0"_s);
    EXPECT_FALSE(find(u"justSortedCard"_s)->isVisible());
}

// The same rules as for find() on the panel, this time reached through real keys, so the field's
// focus, its binding to the question and the Return key are tested too.
TEST_F(PanelTest, QmlFieldSearchesOnReturn)
{
    show();
    QQuickWindow *shown = window->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown, test::patience()));
    EXPECT_FALSE(find(u"returnMark"_s)->isVisible());
    type(shown, "  ");
    EXPECT_TRUE(find(u"returnMark"_s)->isVisible()) << "white space shows the mark too";
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_EQ(text(u"searchField"_s), u"  "_s);
    EXPECT_TRUE(done.isEmpty());

    // The field still holds the two spaces from before, so it now reads "  tax ", and the search
    // trims both ends.
    type(shown, "tax ");
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_EQ(done, (QStringList{u"close"_s, u"window"_s}));
    EXPECT_EQ(model->searchEntry().searchText(), u"tax"_s);
    // The close request really hides the window here, and the emptied question has to reach the
    // field, ready for the next opening.
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(text(u"searchField"_s), QString());
    EXPECT_FALSE(find(u"returnMark"_s)->isVisible());
}

// The switch is clicked on and off again to show that it reads the setting back each time; the
// rows are then tried with the pointer, first the unavailable one, then History.
TEST_F(PanelTest, QmlSwitchAndRows)
{
    show();
    QQuickWindow *shown = window->window();
    QTest::mouseClick(shown, Qt::LeftButton, {}, centre(u"autoSortSwitch"_s));
    EXPECT_TRUE(model->preferences().settings().automatic);
    EXPECT_EQ(text(u"autoSortSubtitle"_s), u"New files, as they arrive"_s);
    EXPECT_EQ(find(u"autoSortSymbol"_s)->property("name").toString(), u"bolt.fill"_s);
    QTest::mouseClick(shown, Qt::LeftButton, {}, centre(u"autoSortSwitch"_s));
    EXPECT_FALSE(model->preferences().settings().automatic);

    // Nothing waits: the first row neither lights up under the pointer nor answers a click.
    QTest::mouseMove(shown, centre(u"row0"_s));
    EXPECT_FALSE(find(u"row0"_s)->property("highlighted").toBool());
    QTest::mouseClick(shown, Qt::LeftButton, {}, centre(u"row0"_s));
    EXPECT_TRUE(done.isEmpty());
    QTest::mouseMove(shown, centre(u"row2"_s));
    EXPECT_TRUE(find(u"row2"_s)->property("highlighted").toBool());
    QTest::mouseClick(shown, Qt::LeftButton, {}, centre(u"row2"_s));
    EXPECT_EQ(done, (QStringList{u"close"_s, u"window"_s}));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));

    // Closing hid the window without destroying it, so the pointer `shown` still leads to the same
    // window after it opens again.
    window->open(QRect());
    model->folderPages().setStates(waiting(1));
    // Row 0 has just become available. Going by way of row 1 lets the pointer come into it afresh
    // from a neighbouring row.
    QTest::mouseMove(shown, centre(u"row1"_s));
    QTest::mouseMove(shown, centre(u"row0"_s));
    EXPECT_TRUE(find(u"row0"_s)->property("highlighted").toBool());
}

// WCAG's contrast of two opaque colours: 1 for the same colour, 21 for black on white.
double contrast(const QColor &one, const QColor &other)
{
    // Relative luminance, from 0 for black to 1 for white. Green weighs the most and blue the
    // least, as the eye sees them.
    const auto luminance = [](const QColor &colour) {
        // Undoes the sRGB curve, because the weights hold for light and not for stored channel
        // values. Mid grey, #808080, has channels of about 0.502 and comes to about 0.216, not a
        // half.
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // Taking the larger on top makes the order of the two colours irrelevant. The same mid grey
    // against white gives 1.05 / 0.266, about 3.9.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Drawn on the desktop colours of the pictures, on and off, light and dark: the track stands 3:1 from the card around
// it and the knob 3:1 from the track.
TEST_F(PanelTest, QmlSwitchTrackAndKnobStandOutOnAndOff)
{
    show();
    const QQuickItem *toggle = find(u"autoSortSwitch"_s);
    ASSERT_TRUE(toggle);
    // Serves twice: as the height of the line on which the samples are taken, and as the distance
    // of the knob's centre from its end, the knob being about as wide as the switch is high.
    const qreal middle = toggle->height() / 2;
    for (const char *look : {"light", "dark"}) {
        window->environment()->setAppearance(QString::fromLatin1(look));
        window->window()->setColor(look == std::string_view("dark") ? QColor(0x30, 0x34, 0x3A)
                                                                    : QColor(0xC9, 0xD3, 0xDD));
        for (const bool on : {false, true}) {
            // show() has switched motion off, so the knob is at its end in the next frame and
            // isn't caught halfway.
            panel->setAutomatic(on);
            QSignalSpy drawn(window->window(), &QQuickWindow::frameSwapped);
            window->window()->update();
            ASSERT_TRUE(drawn.wait(test::patience()));
            const QImage picture = window->window()->grabWindow();
            // Turns a place along the switch into a pixel of the picture. Scene units and pixels
            // agree at a device pixel ratio of 1; at another scale the point would have to be
            // multiplied.
            const auto at = [&](qreal x) {
                return picture.pixelColor(toggle->mapToScene(QPointF(x, middle)).toPoint());
            };
            // The knob sits at the left end when off and at the right end when on; the track shows at the other.
            const QColor around = at(-5);
            // Six units in from the end where the knob is not, past the rounded edge and clear of
            // the knob.
            const QColor track = at(on ? 6 : toggle->width() - 6);
            const QColor knob = at(on ? toggle->width() - middle : middle);
            const std::string where = std::string(look) + (on ? " on" : " off");
            EXPECT_GE(contrast(track, around), 3.0)
                << where << " track " << track.name().toStdString() << " on " << around.name().toStdString();
            EXPECT_GE(contrast(knob, track), 3.0)
                << where << " knob " << knob.name().toStdString() << " on " << track.name().toStdString();
        }
    }
}

// The week's count rolls when motion is on; once motion is switched off, a roll under way lands at once, so that a
// picture taken then shows the final number, whole.
TEST_F(PanelTest, QmlTheWeekCountLandsAtOnceWhenMotionGoesOff)
{
    show();
    // show() turned motion off. It has to be on before the history changes, or the number would
    // jump and there would be no roll to interrupt.
    window->environment()->setAnimationsOff(false);
    const QQuickItem *count = find(u"weekCount"_s);
    ASSERT_TRUE(count);
    // Tells the two numbers apart by their text: the one that equals `shownText` is coming in,
    // another one is going out. It looks afresh on each call, as the children can change while the
    // number rolls.
    const auto shown = [count] {
        const QQuickItem *incoming = nullptr;
        const QQuickItem *outgoing = nullptr;
        for (QQuickItem *child : count->childItems())
            (child->property("text").toString() == count->property("shownText").toString() ? incoming : outgoing) =
                child;
        return std::pair{incoming, outgoing};
    };
    model->historyKeeping().setHistory(
        {entry(u"Gas Bill.pdf"_s, monday.addSecs(-600)), entry(u"Water Bill.pdf"_s, monday.addSecs(-60))});
    // The value is the new one from the start; the roll concerns just how it is drawn.
    ASSERT_EQ(count->property("shownText").toString(), u"2"_s);
    ASSERT_TRUE(shown().first);
    // A coming number that isn't yet fully opaque proves that the roll is under way, which the
    // rest of the test depends on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().first->opacity() < 1.0; }, test::patience())) << "no roll began";

    window->environment()->setAnimationsOff(true);
    // No events are handled between switching motion off and looking, so the final values must
    // have been set by the switch itself and not by a last step of the animation.
    const auto [incoming, outgoing] = shown();
    ASSERT_TRUE(incoming && outgoing);
    EXPECT_EQ(incoming->opacity(), 1.0);
    EXPECT_EQ(incoming->y(), 0.0);
    EXPECT_EQ(outgoing->opacity(), 0.0);
}

// Setting new data must not rebuild the rows already drawn, as that would lose their state, such
// as the highlight under the pointer.
TEST_F(PanelTest, QmlANewCountRedrawsItsOneRowAndKeepsEveryDelegate)
{
    const HistoryEntry gas = entry(u"Gas Bill.pdf"_s, monday.addSecs(-600));
    model->folderPages().setStates(waiting(1));
    model->historyKeeping().setHistory({gas});
    show();
    const QStringList names{u"row0"_s, u"row1"_s, u"row2"_s, u"row3"_s, u"row4"_s, u"justSorted:Gas Bill"_s};
    // A QPointer turns null when its item is destroyed. A plain pointer could be fooled by a new
    // item made at the old address.
    QList<QPointer<QQuickItem>> drawn;
    for (const QString &name : names)
        drawn.append(find(name));
    QSignalSpy commands(panel->rows(), &RowList::dataChanged);

    model->folderPages().setStates(waiting(2));
    model->historyKeeping().setHistory({gas, entry(u"Water Bill.pdf"_s, monday.addSecs(-60))});
    // The one change comes from the new count; the longer history has its own list and must not
    // touch the commands.
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(find(u"row0"_s)->property("title").toString(), u"Review 2 suggestions…"_s);
    EXPECT_TRUE(find(u"justSorted:Water Bill"_s));
    // Gas Bill is among the names: Water Bill goes in above it, and its item has to move down
    // instead of being made again.
    for (qsizetype index = 0; index < names.size(); ++index)
        EXPECT_TRUE(drawn[index] && find(names[index]) == drawn[index]) << names[index].toStdString() << " made again";
}

// Undo moves a file on disk, so this test writes a real one into the temporary folder, where the
// others get by with made-up paths.
TEST_F(PanelTest, QmlUndoPutsOneFileBack)
{
    QDir(folder.path()).mkpath(u"Documents"_s);
    folder.write(u"Documents/Water Bill.pdf"_s, "%PDF");
    HistoryEntry recent = entry(u"Water Bill.pdf"_s, monday.addSecs(-60));
    recent.from = FileUrl::fromPath(folder.filePath(u"Water Bill.pdf"_s));
    recent.to = FileUrl::fromPath(folder.filePath(u"Documents/Water Bill.pdf"_s));
    // The panel's clock and the entry's date move to the present together, which keeps the file a
    // minute old and so in the list, with its undo button.
    now = QDateTime::currentDateTimeUtc();
    recent.date = now.addSecs(-60);
    model->historyKeeping().setHistory({recent});
    show();
    QTest::mouseClick(window->window(), Qt::LeftButton, {}, centre(u"undo"_s));
    // The click just starts the undo. The entry's mark is the sign that it has finished, so the
    // files are looked at after it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->historyKeeping().history().first().undone; }, test::patience()));
    EXPECT_TRUE(QFile::exists(recent.from.path()));
    EXPECT_FALSE(QFile::exists(recent.to.path()));
    // The undone entry was the only one, so the whole card goes.
    EXPECT_FALSE(find(u"justSortedCard"_s)->isVisible());
}

// Draws each state in both looks, six pictures in all. They are there to be looked at; the test
// itself checks that they were drawn and saved.
TEST_F(PanelTest, PanelPictures)
{
    struct Case
    {
        const char *name;
        int pending;
        bool recent;
        bool automatic;
    };
    const Case cases[] = {{"nothing-waiting", 0, false, false},
                          {"one-waiting-just-sorted-auto", 1, true, true},
                          {"two-waiting-just-sorted", 2, true, false}};
    show();
    for (const Case &each : cases) {
        model->folderPages().setStates(waiting(each.pending));
        model->historyKeeping().setHistory(
            each.recent ? QList<HistoryEntry>{entry(u"Electricity Bill March.pdf"_s, monday.addSecs(-7200)),
                                              entry(u"Passport Scan.jpg"_s, monday.addSecs(-600))}
                        : QList<HistoryEntry>{});
        // Set in each case, both on and off, because the window and the model are shared and the
        // second case would otherwise leave the third switched on.
        panel->setAutomatic(each.automatic);
        pictures(QString::fromLatin1(each.name));
    }
}

// The window is as large as the panel says it is, in both looks: the card lies inside it with room for its shadow,
// and nothing drawn on the card sticks out past its edges, the longest texts included.
TEST_F(PanelTest, TheCardAndAllOnItLieInsideTheWindow)
{
    // The window opens while the panel is nearly empty and is filled afterwards, so its size has
    // to follow the content as it grows.
    show();
    model->folderPages().setStates(waiting(45));
    model->historyKeeping().setHistory(
        {entry(u"An Electricity Bill With A Name Far Too Long For The Panel To Show.pdf"_s, monday.addSecs(-600)),
         entry(u"Passport Scan.jpg"_s, monday.addSecs(-60))});
    panel->setQuestion(u"the water bill from the spring before last, the one with the late fee"_s);
    for (const char *look : {"light", "dark"}) {
        window->environment()->setAppearance(QString::fromLatin1(look));
        QSignalSpy drawn(window->window(), &QQuickWindow::frameSwapped);
        window->window()->update();
        ASSERT_TRUE(drawn.wait(test::patience())) << look;
        const QQuickItem *content = window->content();
        // The content's size may be fractional and a window's can't. Rounding up keeps the last
        // part of a pixel from being cut off.
        EXPECT_EQ(window->window()->size(), QSize(qCeil(content->implicitWidth()), qCeil(content->implicitHeight())))
            << look;
        const QRectF inside(QPointF(0, 0), window->window()->size());
        QQuickItem *card = find(u"card"_s);
        ASSERT_TRUE(card);
        const QRectF frame = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // Taken from the panel itself, so a change of the shadow's room needs no change here. The
        // card must lie inside the window shrunk by this much on all four sides.
        const qreal margin = content->property("margin").toReal();
        EXPECT_TRUE(inside.adjusted(margin, margin, -margin, -margin).contains(frame))
            << look << ": card " << frame.left() << "–" << frame.right() << " in " << inside.width();
        // Skips what can't be seen: hidden items, fully transparent ones and those without width.
        for (const QQuickItem *item : test::itemsUnder(card, [](const QQuickItem *each) {
                 return each->isVisible() && each->opacity() > 0 && each->width() > 0;
             })) {
            // A text is as wide as it draws, clipped or elided texts as wide as their box.
            const bool clips = item->clip() || item->property("elide").toInt() != 0;
            const qreal wide = clips || !item->property("contentWidth").isValid()
                                   ? item->width()
                                   : std::max(item->width(), item->property("contentWidth").toReal());
            const QRectF drawnRect = item->mapRectToScene(QRectF(0, 0, wide, item->height()));
            // The hundredth allows for rounding when positions are added up through the tree. The
            // right edge is the one long texts would cross.
            EXPECT_LE(drawnRect.right(), frame.right() + 0.01)
                << look << ": " << item->metaObject()->className() << " " << item->objectName().toStdString() << " "
                << item->property("text").toString().toStdString();
        }
    }
}

// Closing a closed panel changes nothing, and toggling goes by whether it is open. After that come
// the loss of focus and the arithmetic of the panel's place.
TEST_F(PanelTest, WindowClosesFromCodeAndSitsByTheIcon)
{
    show();
    EXPECT_TRUE(window->isOpen());
    window->closeMenu();
    EXPECT_FALSE(window->isOpen());
    window->closeMenu();
    EXPECT_FALSE(window->isOpen());
    window->toggle(QRect());
    EXPECT_TRUE(window->isOpen());
    window->toggle(QRect());
    EXPECT_FALSE(window->isOpen());

    // Another window takes the focus, as a click on the tray icon may: the panel closes, and that click's toggle
    // leaves it closed; the next click opens it.
    window->open(QRect());
    // The panel closes on losing the focus, so it must have had it first; otherwise the other
    // window would take nothing away.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window(), test::patience()));
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, test::patience()));
    EXPECT_FALSE(window->isOpen());
    window->toggle(QRect());
    EXPECT_FALSE(window->isOpen());
    window->toggle(QRect());
    EXPECT_TRUE(window->isOpen());

    struct Case
    {
        const char *what;
        QRect icon;
        QPoint corner;
    };
    const QRect screen(0, 0, 1920, 1080);
    // The panel is 356 wide, centred on the icon and 4 away from it and from the screen's edge. An
    // icon from 1000 to 1023 has its centre at 1011, so the left edge is 1011 − 178 = 833. At the
    // right edge, 1907 − 178 + 356 would pass 1920, so the panel is held at 1560. Under a top bar
    // it hangs at 24 + 4 = 28; over a bottom panel it ends 4 above the icon.
    const Case cases[] = {
        {"unknown place: top right", QRect(), QPoint(1920 - 4 - 356, 4)},
        {"icon in a top bar", QRect(1000, 0, 24, 24), QPoint(1011 - 178, 28)},
        {"icon at the right edge", QRect(1896, 0, 24, 24), QPoint(1920 - 4 - 356, 28)},
        {"icon in a bottom panel", QRect(1000, 1050, 24, 30), QPoint(1011 - 178, 1050 - 4 - 500)},
    };
    for (const Case &each : cases)
        EXPECT_EQ(PanelWindow::place(QSize(356, 500), each.icon, screen), QRect(each.corner, QSize(356, 500)))
            << each.what;
}

TEST_F(PanelTest, LabelOpensTheWindowsAndKeepsTheBadge)
{
    // Has to listen before the label is made, since the message about the missing tray comes from
    // its constructor.
    test::LogCapture log;
    // Plain windows are enough to see whether the label shows them. They are declared before the
    // label, so they outlive the services that refer to them.
    QQuickWindow main;
    QQuickWindow settings;
    QList<int> badges;
    int activated = 0;
    MenuBarLabel::Services services{.mainWindow = [&main] { return &main; },
                                    .settingsWindow = [&settings] { return &settings; },
                                    .badge = [&badges](int count) { badges.append(count); },
                                    .activate = [&activated](QWindow *) { ++activated; }};
    MenuBarLabel label(*model, services);
    EXPECT_EQ(label.tray(), nullptr);
    EXPECT_EQ(log.messages("quillory.outside").size(), 1);
    // The badge is told once at the start, so an old number can't remain.
    EXPECT_EQ(badges, QList<int>{0});
    // Zero again adds nothing to the list; unlike the panel's pendingChanged, the badge hears just
    // of a new number.
    model->folderPages().setStates(waiting(0));
    model->folderPages().setStates(waiting(2));
    EXPECT_EQ(badges, (QList<int>{0, 2}));

    // The panel is closed: the request still shows the window, raised but not activated in a test profile.
    EXPECT_FALSE(main.isVisible());
    model->navigation().showWindow(std::nullopt);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(activated, 0);
    model->navigation().showSettings(std::nullopt);
    EXPECT_TRUE(settings.isVisible());

    // The mark is drawn, in one colour.
    const QImage mark = MenuBarLabel::mark(true).pixmap(22).toImage();
    // Counts the colours of fully opaque pixels alone, as the smoothed edges are partly
    // transparent. Exactly one also proves that something was drawn: an empty mark would give
    // none.
    QSet<QRgb> inks;
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = 0; x < mark.width(); ++x) {
            if (qAlpha(mark.pixel(x, y)) == 255)
                inks.insert(mark.pixel(x, y));
        }
    }
    EXPECT_EQ(inks.size(), 1);

    // The fixture's window is handed over closed, so the first click must open it and the second
    // close it. The label is local and gone before the window it points to.
    show();
    window->closeMenu();
    label.setPanel(window.get());
    label.click();
    EXPECT_TRUE(window->isOpen());
    label.click();
    EXPECT_FALSE(window->isOpen());
}
