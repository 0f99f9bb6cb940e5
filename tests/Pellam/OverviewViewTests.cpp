// The home page: the real OverviewView.qml over a test model, in a window of its own, driven and drawn light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/Studio.h"
#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/Suggestions.h"
#include "Model/WatchedFolders.h"
#include "Screens/Home/OverviewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"

#include "Support/HistoryEntries.h"
#include "Support/InTimeZone.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A statically linked QML plugin has to be named in the code, or nothing refers to it and its
// types may be missing when the page is imported.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The zone of the clock, the calendar and the history entries alike, so a file falls on the same
// day wherever the tests run.
const QTimeZone newYork("America/New_York");

// Holds the model, the page's view model and the window. The services given to the view model read
// the fixture's own fields, so a test can change `origins`, or count the tours, after the view
// model was made. Nothing is drawn until a test calls `show`.
class OverviewViewTest : public testing::Test
{
protected:
    OverviewViewTest()
    {
        // The expected texts contain English weekday names and plurals, so the machine's own
        // locale must not decide.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        OverviewModel::Services services;
        services.now = [this] { return now; };
        services.calendar = [] { return Reminders::Calendar{.zone = newYork, .locale = u"en_US"_s}; };
        // Looked up by file name alone; a file without an entry has no origins.
        services.origins = [this](const FileUrl &file) { return origins.value(file.fileName()); };
        // Only counts: the lesson button is tested here, not the lesson.
        services.startTour = [this] { ++tours; };
        view = std::make_unique<OverviewModel>(ScreenParts::overview(*model), std::move(services));
    }
    ~OverviewViewTest() override
    {
        // Pictures still loading are awaited while the window and the models exist. A test that
        // never called `show` has no window.
        if (window)
            test::waitForImages(window->contentItem());
        QLocale::setDefault(QLocale::c());
    }
    // Runs once after the last test of a suite, so the engine is shared by the suite's tests and
    // must not be used after them.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The page `width` points wide, shown, still unless `moving`.
    void show(int width = 1000, bool moving = false)
    {
        // A second call in the same test replaces the window, and the old page goes with it; item
        // pointers from before are then no longer valid.
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import Pellam.Screens.Home\nOverviewView {}", QUrl(u"qrc:/overview-test.qml"_s));
        // `view` is given at creation, so the page's bindings find it the first time they are
        // evaluated.
        page = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"view"_s, QVariant::fromValue<QObject *>(view.get())}}));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        // Two parents with two tasks: the window owns the page and deletes it, and the content
        // item places it in the scene.
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        // Set before the window is shown, so that the first appearance already follows it.
        test::environmentOf(page)->setAnimationsOff(!moving);
        window->resize(width, 900);
        page->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    // Null when no shown item has the name, so a test uses it to check that something is absent as
    // well.
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // Empty when the item isn't shown; a comparison with an expected text then fails instead of
    // crashing.
    QString text(const QString &name) const
    {
        const QQuickItem *shown = find(name);
        return shown ? shown->property("text").toString() : QString();
    }
    void click(const QString &name)
    {
        QQuickItem *item = find(name);
        // Ends only this helper, not the test that called it; the failure is recorded and the test
        // goes on.
        ASSERT_TRUE(item) << name.toStdString();
        click(item);
    }
    // Clicks the middle of the item, worked out in window coordinates. The item must not be null.
    void click(QQuickItem *item)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The titles of the suggestions listed.
    QStringList needTitles() const
    {
        QStringList titles;
        // Each title is looked for inside its own row, so the list keeps the order of the rows.
        for (QQuickItem *row : test::shownNamed(window->contentItem(), u"needRow"_s))
            titles.append(test::firstShownNamed(row, u"nudgeTitle"_s)->property("text").toString());
        return titles;
    }
    // Searched from the needs card down, so a note on another card can't be taken for this one.
    QString needsNote() const
    {
        const QQuickItem *note = test::firstShownNamed(find(u"needsCard"_s), u"cardNote"_s);
        return note ? note->property("text").toString() : QString();
    }
    void pictures(const QString &name)
    {
        // The prefix keeps these pictures apart from those of other pages.
        test::drawInBothLooks(*window, *test::environmentOf(page), u"overview-"_s + name);
    }
    // A file sorted at 9:`minute` New York time, `back` days before `now`, from Downloads to
    // Sorted under the same name. The minute must be below 60. The file itself is never written.
    HistoryEntry sorted(int back, int minute, const QString &name, FileCategory kind) const
    {
        HistoryEntry entry = test::makeEntries(1).first();
        entry.date = QDateTime(now.date().addDays(-back), QTime(9, minute), newYork);
        entry.from = FileUrl::fromPath(home.filePath(u"Downloads/"_s + name));
        entry.to = FileUrl::fromPath(home.filePath(u"Sorted/"_s + name));
        entry.category = kind;
        return entry;
    }
    // `count` files of `kind` on the day `back` days ago.
    QList<HistoryEntry> day(int back, int count, FileCategory kind, const QString &stem) const
    {
        // The minute grows with the number, so the last entry is the newest of its day: day(1, 4,
        // photo, "Beach") runs from "Beach 1-0.pdf" at 9:00 to "Beach 1-3.pdf" at 9:03.
        QList<HistoryEntry> entries;
        for (int n = 0; n < count; ++n)
            entries.append(sorted(back, n, u"%1 %2-%3.pdf"_s.arg(stem).arg(back).arg(n), kind));
        return entries;
    }
    // A folder's state with `count` files ready to sort, made by hand: no folder is read and no
    // file has to exist.
    FolderState waiting(const FileUrl &folder, int count) const
    {
        FolderState state;
        for (int n = 0; n < count; ++n)
            state.proposals.append(Proposal(folder.appending(u"scan %1.pdf"_s.arg(n)), u"Bill %1.pdf"_s.arg(n),
                                            std::nullopt, FileCategory::invoice, QString(),
                                            Proposal::Source::basicRules, std::nullopt));
        return state;
    }

    // Declared before the model, so the process's zone is already set when the model is made, and
    // is put back only after it is gone.
    test::InTimeZone zone{"America/New_York"};
    // Declared before the model and the view, so the folder outlives both.
    test::TempFolder home;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<OverviewModel> view;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window, and replaced by each call of `show`.
    QQuickItem *page = nullptr;
    // A Thursday. The weekdays the tests expect are counted back from it: 1 day is Wednesday, 2
    // Tuesday and 5 Saturday.
    QDateTime now = QDateTime(QDate(2026, 5, 14), QTime(15, 0), newYork);
    QHash<QString, QStringList> origins;
    int tours = 0;
};

TEST_F(OverviewViewTest, NineHundredPointsIsNarrowNineHundredAndOneWide)
{
    // Some history is needed, because an empty one brings up the first steps instead of the week.
    model->historyKeeping().setHistory(day(0, 2, FileCategory::photo, u"Beach"_s));
    for (const auto &[width, wide] : {std::pair{900, false}, std::pair{901, true}}) {
        show(width);
        QQuickItem *columns = find(u"overviewColumns"_s);
        ASSERT_TRUE(columns);
        EXPECT_EQ(columns->property("wide").toBool(), wide) << width;
        // Narrow, the side cards stand under the main ones.
        const QQuickItem *needs = find(u"needsCard"_s);
        const QQuickItem *kinds = find(u"kindsCard"_s);
        ASSERT_TRUE(needs && kinds);
        // Side by side, the kinds card starts further right than the needs card; stacked in one
        // column, it doesn't.
        EXPECT_EQ(kinds->mapToScene({}).x() > needs->mapToScene({}).x(), wide) << width;
        pictures(wide ? u"week-wide"_s : u"week-narrow"_s);
    }
}

// Without any history the page shows the first steps in place of the week's figures. One window is
// kept through the first three states, so the page has to follow the model without being shown
// again.
TEST_F(OverviewViewTest, TheThreeFirstStepsAndTheirButtons)
{
    const FileUrl downloads = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    const FileUrl desktop = FileUrl::fromPath(home.filePath(u"Desktop"_s));
    model->watchedFolders().setFolders({});
    show(1000);
    EXPECT_EQ(text(u"firstStepsTitle"_s), u"Add a folder to begin"_s);
    EXPECT_EQ(text(u"firstStepsButton"_s), u"Add a Folder\u2026"_s);
    EXPECT_EQ(text(u"lessonButton"_s), u"Take the Lesson"_s);
    EXPECT_TRUE(find(u"firstStepsList"_s)) << "a wide card shows the steps";
    EXPECT_FALSE(find(u"heroCard"_s));
    EXPECT_TRUE(find(u"needsCard"_s));
    EXPECT_FALSE(find(u"latelyCard"_s));
    pictures(u"first-run-no-folders"_s);
    click(u"lessonButton"_s);
    EXPECT_EQ(tours, 1);

    model->watchedFolders().setFolders({desktop, downloads});
    // A state without proposals means the folder was read and has nothing waiting. With both
    // folders like that there is nothing to do, and the main button goes.
    model->folderPages().setStates({{desktop, FolderState{}}, {downloads, FolderState{}}});
    EXPECT_EQ(text(u"firstStepsTitle"_s), u"Your folders are in order"_s);
    EXPECT_FALSE(find(u"firstStepsButton"_s));
    EXPECT_TRUE(find(u"lessonButton"_s));

    // The first folder with waiting files is the one to look over.
    model->folderPages().setStates({{desktop, FolderState{}}, {downloads, waiting(downloads, 3)}});
    EXPECT_EQ(text(u"firstStepsTitle"_s), u"3 files are ready to sort"_s);
    EXPECT_EQ(text(u"firstStepsButton"_s), u"Look Them Over"_s);
    pictures(u"first-run-three-waiting"_s);
    click(u"firstStepsButton"_s);
    // Downloads, though Desktop stands first in the list: Desktop has nothing waiting.
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(downloads));

    // Narrow, the steps are left out.
    show(700);
    EXPECT_FALSE(find(u"firstStepsList"_s));
}

TEST_F(OverviewViewTest, TheWeekAgainstTheWeekBeforeAndItsBusiestDay)
{
    // Three the week before; this week 3 on Saturday, 3 on Tuesday and 1 today: 4 more than the week before.
    model->historyKeeping().setHistory(
        day(9, 3, FileCategory::receipt, u"Old"_s) + day(5, 3, FileCategory::photo, u"Beach"_s) +
        day(2, 3, FileCategory::invoice, u"Bill"_s) + day(0, 1, FileCategory::ticket, u"Train"_s));
    show(1000);
    // Saturday and Tuesday tie at 3 files, and the earlier day is named. Saturday counts because
    // the week is the last seven days, not the calendar week.
    EXPECT_EQ(text(u"busiest"_s), u"Busiest: Saturday, 3 files"_s);
    // 3 + 3 + 1 = 7 this week, less the 3 from nine days ago, is 4 more.
    EXPECT_EQ(text(u"changeText"_s), u"4 more than the week before"_s);
    // Kept through the changes of history below, so the last check also shows that the figure is
    // updated in place.
    const QQuickItem *figure = find(u"weekFigure"_s);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->property("value").toString(), u"7"_s);

    model->historyKeeping().setHistory(day(9, 3, FileCategory::receipt, u"Old"_s) +
                                       day(1, 5, FileCategory::photo, u"Beach"_s));
    // 5 files yesterday less 3 the week before.
    EXPECT_EQ(text(u"changeText"_s), u"2 more than the week before"_s);
    EXPECT_EQ(text(u"busiest"_s), u"Busiest: Wednesday, 5 files"_s);

    // History, but nothing in either week: no change line and no busiest day.
    model->historyKeeping().setHistory(day(20, 3, FileCategory::receipt, u"Old"_s));
    // Twenty days back lies before both weeks. The figure then reads 0, while the lines with
    // nothing to compare are left out.
    EXPECT_FALSE(find(u"changePill"_s));
    EXPECT_FALSE(find(u"busiest"_s));
    EXPECT_EQ(figure->property("value").toString(), u"0"_s);
}

TEST_F(OverviewViewTest, TheSideCardsFollowTheHistoryAndTheTally)
{
    // By index: 0 to 3 are yesterday's photos, 4 is today's invoice and 5 to 8 are today's photos.
    // The undo further down relies on this order.
    QList<HistoryEntry> history = day(1, 4, FileCategory::photo, u"Beach"_s) +
                                  day(0, 1, FileCategory::invoice, u"Bill"_s) +
                                  day(0, 4, FileCategory::photo, u"Dune"_s);
    origins.insert(u"Bill 0-0.pdf"_s, {u"github.com"_s});
    origins.insert(u"Beach 1-0.pdf"_s, {u"example.org"_s});
    origins.insert(u"Beach 1-1.pdf"_s, {u"localhost"_s, u"https://x.org/a"_s});
    model->historyKeeping().setHistory(history);
    // Made before the page is shown, since showing it starts the run that ends in this signal.
    QSignalSpy done(view.get(), &OverviewModel::appearingDone);
    show(1000);
    // The signal may already have come while `show` waited for the window; a spy's wait counts
    // only new ones, so the size is checked first.
    ASSERT_TRUE(done.size() == 1 || done.wait(test::patience()));
    const QList<QQuickItem *> sources = test::shownNamed(window->contentItem(), u"sourceRow"_s);
    // Three files have origins but only two rows are expected: not every origin becomes a source.
    EXPECT_EQ(sources.size(), 2);
    EXPECT_EQ(test::shownNamed(window->contentItem(), u"shareRow"_s).size(), 2);
    const QList<QQuickItem *> days = test::shownNamed(window->contentItem(), u"dayRow"_s);
    ASSERT_EQ(days.size(), 2);
    // The first row is today's. The larger kind is named first, though the invoice comes earlier
    // in the history.
    EXPECT_EQ(text(u"dayBreakdown"_s), u"4 photos \u00b7 1 invoice"_s);
    EXPECT_EQ(test::shownNamed(days[0], u"dayTile"_s).size(), 5);
    pictures(u"side-cards"_s);
    // A double click on a day opens its newest file among the day's files.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {},
                       days[1]->mapToScene(QPointF(days[1]->width() / 3, days[1]->height() / 2)).toPoint());
    ASSERT_TRUE(model->closerLooks().previewing());
    const Previewing opened = *model->closerLooks().previewing();
    // Of yesterday's four files, this one at 9:03 is the newest.
    EXPECT_EQ(opened.url.fileName(), u"Beach 1-3.pdf"_s);
    EXPECT_EQ(opened.count(), 4);

    // An undo shows at once.
    history[8].undone = true;
    model->historyKeeping().setHistory(history);
    EXPECT_EQ(text(u"dayBreakdown"_s), u"3 photos \u00b7 1 invoice"_s);
    click(u"allHistory"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
}

// Calls `appeared` directly, without a window, so that the view model can be destroyed at a chosen
// moment of its run.
TEST_F(OverviewViewTest, ShownThePageReadsTheUnreadFoldersLooksForCleanUpAndItsRunEndsWithIt)
{
    const FileUrl unread = FileUrl::fromPath(home.filePath(u"Unread"_s));
    const FileUrl read = FileUrl::fromPath(home.filePath(u"Read"_s));
    QDir().mkpath(unread.path());
    QDir().mkpath(read.path());
    model->watchedFolders().setFolders({unread, read});
    // Only one folder gets a state; the missing state of the other is what marks it as unread.
    model->folderPages().setStates({{read, FolderState{}}});
    model->historyKeeping().setHistory(day(0, 1, FileCategory::invoice, u"Bill"_s));
    // Both spies stand before `appeared`, because the first steps run inside that call and their
    // signals would otherwise be lost.
    QSignalSpy cleanup(&model->cleanUp(), &CleanUp::lookingForCleanupChanged);
    QSignalSpy scanned(&model->folderPages(), &FolderPages::stateChanged);
    view->appeared();
    // The first two steps run at once, in order: the folder never read is read; one with a state is left alone.
    EXPECT_TRUE(model->folderPages().states().contains(unread));
    ASSERT_FALSE(scanned.isEmpty());
    EXPECT_EQ(scanned.first().first().value<FileUrl>(), unread);
    EXPECT_FALSE(model->folderPages().state(read).scanning);
    // The look for clean-up started; on an idle pool it may already have ended.
    ASSERT_FALSE(cleanup.isEmpty());
    // The page goes while its run waits on the papers: the run ends without it.
    view.reset();
    // The flag changes twice, on and off. The second change may already have come, so the count is
    // checked before waiting.
    ASSERT_TRUE(cleanup.size() == 2 || cleanup.wait(test::patience()));
    EXPECT_FALSE(model->cleanUp().lookingForCleanup());
}

TEST_F(OverviewViewTest, FiveSuggestionsAreAllListedSixAreFiveUntilShowAll)
{
    model->historyKeeping().setHistory(day(0, 1, FileCategory::photo, u"Beach"_s));
    QList<FileUrl> folders;
    QHash<FileUrl, FolderState> states;
    for (int n = 1; n <= 6; ++n) {
        folders.append(FileUrl::fromPath(home.filePath(u"Folder %1"_s.arg(n))));
        states.insert(folders.last(), waiting(folders.last(), 1));
    }
    model->folderPages().setStates(states);
    // The sixth folder already has a state with a waiting file but isn't watched yet, so it brings
    // no suggestion.
    model->watchedFolders().setFolders(folders.first(5));
    show(1000);
    EXPECT_EQ(needTitles().size(), 5);
    EXPECT_EQ(needTitles().first(), u"1 file waiting in Folder 1"_s);
    EXPECT_EQ(needsNote(), u"5"_s);
    EXPECT_FALSE(find(u"showAll"_s));

    model->watchedFolders().setFolders(folders);
    EXPECT_EQ(needTitles().size(), 5);
    // The note counts all suggestions, also the one not listed: five rows under a 6.
    EXPECT_EQ(needsNote(), u"6"_s);
    ASSERT_TRUE(find(u"showAll"_s));
    EXPECT_EQ(view->showAllTitle(), u"Show All"_s);
    click(u"showAll"_s);
    EXPECT_EQ(needTitles().size(), 6);
    EXPECT_EQ(needTitles().last(), u"1 file waiting in Folder 6"_s);
    EXPECT_EQ(view->showAllTitle(), u"Show Fewer"_s);
    pictures(u"six-suggestions-expanded"_s);
    click(u"showAll"_s);
    EXPECT_EQ(needTitles().size(), 5);
    EXPECT_EQ(view->showAllTitle(), u"Show All"_s);

    // A folder's files sorted: its suggestion goes at once, and with five left the button goes too.
    states.insert(folders.first(), FolderState{});
    model->folderPages().setStates(states);
    EXPECT_EQ(needTitles().size(), 5);
    EXPECT_FALSE(find(u"showAll"_s));
}

TEST_F(OverviewViewTest, ActingOnASuggestedRuleTakesItOffTheCardAtOnce)
{
    model->historyKeeping().setHistory(day(0, 1, FileCategory::photo, u"Beach"_s));
    // Keeping a name often enough for one kind of file makes the model suggest a rule; three times
    // for screenshots and four for photos give two rules.
    for (int n = 0; n < 3; ++n)
        model->suggestions().noteKeptName(FileCategory::screenshot);
    for (int n = 0; n < 4; ++n)
        model->suggestions().noteKeptName(FileCategory::photo);
    QSignalSpy done(view.get(), &OverviewModel::appearingDone);
    show(1000);
    ASSERT_TRUE(done.size() == 1 || done.wait(test::patience()));
    ASSERT_EQ(view->rules().size(), 2);
    const QString first = view->rules().first().rule.text;
    const QString second = view->rules().last().rule.text;
    // A rule's suggestion has the rule's own text in curly quotes as its title, which is how its
    // row is found below.
    const QString quoted = u"\u201c"_s + first + u"\u201d"_s;
    // One rule suggestion at a time: the first.
    EXPECT_TRUE(needTitles().contains(quoted));
    EXPECT_FALSE(needTitles().contains(u"\u201c"_s + second + u"\u201d"_s));
    pictures(u"rule-suggested"_s);

    // Found by title, not by position, since other suggestions may stand in the same list.
    QQuickItem *row = nullptr;
    for (QQuickItem *each : test::shownNamed(window->contentItem(), u"needRow"_s))
        if (test::firstShownNamed(each, u"nudgeTitle"_s)->property("text").toString() == quoted)
            row = each;
    ASSERT_TRUE(row);
    click(test::firstShownNamed(row, u"nudgeAction"_s));
    EXPECT_FALSE(needTitles().contains(quoted));
    // The second rule moves up into the place left free, without the page being shown again.
    EXPECT_TRUE(needTitles().contains(u"\u201c"_s + second + u"\u201d"_s));
    ASSERT_EQ(view->rules().size(), 1);
    const QList<Rule> rules = model->preferences().settings().rules;
    ASSERT_FALSE(rules.isEmpty());
    // Acting on the suggestion adds the rule at the end of the user's rules.
    EXPECT_EQ(rules.last().text, first);
}

// With motion, "Show All" brings the sixth suggestion in from clear to opaque; "Show Fewer" takes it off the list at
// once while a copy of it fades out.
TEST_F(OverviewViewTest, WithMotionTheSixthSuggestionFadesInAndOut)
{
    // The desktop's wish for less motion goes beyond the page's own setting, so there would be no
    // fade to watch.
    if (Studio::instance()->reduceMotion())
        GTEST_SKIP() << "the desktop asks for less motion";
    model->historyKeeping().setHistory(day(0, 1, FileCategory::photo, u"Beach"_s));
    QList<FileUrl> folders;
    QHash<FileUrl, FolderState> states;
    for (int n = 1; n <= 6; ++n) {
        folders.append(FileUrl::fromPath(home.filePath(u"Folder %1"_s.arg(n))));
        states.insert(folders.last(), waiting(folders.last(), 1));
    }
    model->folderPages().setStates(states);
    model->watchedFolders().setFolders(folders);
    show(1000, true);
    ASSERT_EQ(needTitles().size(), 5);
    const QString sixth = u"1 file waiting in Folder 6"_s;

    click(u"showAll"_s);
    QQuickItem *coming = nullptr;
    for (QQuickItem *each : test::shownNamed(window->contentItem(), u"needRow"_s))
        if (test::firstShownNamed(each, u"nudgeTitle"_s)->property("text").toString() == sixth)
            coming = each;
    ASSERT_TRUE(coming);
    // Read straight after the click, before the fade has had time to finish.
    EXPECT_LT(coming->opacity(), 1.0);
    QSignalSpy fading(coming, &QQuickItem::opacityChanged);
    // The opacity changes in many small steps, so the loop waits for one after another until the
    // row is opaque.
    while (coming->opacity() < 1.0)
        ASSERT_TRUE(fading.wait(test::patience()));

    click(u"showAll"_s);
    EXPECT_FALSE(needTitles().contains(sixth));
    // The fading copy has a name of its own, so `needTitles` doesn't count it among the
    // suggestions.
    QQuickItem *leaving = find(u"leavingRow"_s);
    ASSERT_TRUE(leaving);
    EXPECT_EQ(test::firstShownNamed(leaving, u"nudgeTitle"_s)->property("text").toString(), sixth);
    // The copy has to be destroyed in the end, not merely turn invisible.
    QSignalSpy gone(leaving, &QObject::destroyed);
    ASSERT_TRUE(gone.wait(test::patience()));
    EXPECT_EQ(needTitles().size(), 5);
}

// The same fixture with a parameter: true runs the page with motion, false without.
class OverviewMotionTest : public OverviewViewTest, public testing::WithParamInterface<bool>
{
};

// With motion the acted-on rule leaves the list at once and a copy of it fades out where it stood, then goes; without
// motion nothing is left behind.
TEST_P(OverviewMotionTest, AnActedOnRuleLeavesAtOnceAndFadesOnlyWithMotion)
{
    const bool moving = GetParam();
    if (moving && Studio::instance()->reduceMotion())
        GTEST_SKIP() << "the desktop asks for less motion";
    model->historyKeeping().setHistory(day(0, 1, FileCategory::photo, u"Beach"_s));
    for (int n = 0; n < 3; ++n)
        model->suggestions().noteKeptName(FileCategory::screenshot);
    for (int n = 0; n < 4; ++n)
        model->suggestions().noteKeptName(FileCategory::photo);
    QSignalSpy done(view.get(), &OverviewModel::appearingDone);
    // The parameter decides here whether the page's animations run.
    show(1000, moving);
    ASSERT_TRUE(done.size() == 1 || done.wait(test::patience()));
    ASSERT_EQ(view->rules().size(), 2);
    const QString quoted = u"\u201c"_s + view->rules().first().rule.text + u"\u201d"_s;
    const QString next = u"\u201c"_s + view->rules().last().rule.text + u"\u201d"_s;
    QQuickItem *row = nullptr;
    for (QQuickItem *each : test::shownNamed(window->contentItem(), u"needRow"_s))
        if (test::firstShownNamed(each, u"nudgeTitle"_s)->property("text").toString() == quoted)
            row = each;
    ASSERT_TRUE(row);

    click(test::firstShownNamed(row, u"nudgeAction"_s));
    // Checked before the event loop runs again, so the list itself must change with the click and
    // not at the end of the fade.
    EXPECT_FALSE(needTitles().contains(quoted));
    EXPECT_TRUE(needTitles().contains(next));
    QQuickItem *leaving = find(u"leavingRow"_s);
    if (!moving) {
        // Without motion the copy is never made, and the test ends here.
        EXPECT_FALSE(leaving);
        return;
    }
    ASSERT_TRUE(leaving);
    EXPECT_EQ(test::firstShownNamed(leaving, u"nudgeTitle"_s)->property("text").toString(), quoted);
    QSignalSpy gone(leaving, &QObject::destroyed);
    ASSERT_TRUE(gone.wait(test::patience()));
    // Once the copy is gone the list must be as it was right after the click: the acted-on rule
    // doesn't return and the next one stays.
    EXPECT_FALSE(find(u"leavingRow"_s));
    EXPECT_FALSE(needTitles().contains(quoted));
    EXPECT_TRUE(needTitles().contains(next));
}

// Runs the test once for each value and ends its name with On or Off, so a failure tells which
// case it was.
INSTANTIATE_TEST_SUITE_P(Motion, OverviewMotionTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "On" : "Off"; });

} // namespace
