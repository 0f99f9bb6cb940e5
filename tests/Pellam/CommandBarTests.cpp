// The command palette: its rules without a window, its commands built from and acting through a test model, and the
// real card offscreen, driven by keys and the pointer and drawn to PNGs light and dark.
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
#include "Model/WatchedFolders.h"
#include "Screens/CommandBar/CommandRows.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Pulls the statically linked QML plugin into the test program. The macro refers to a symbol at
// global scope, so it has to stand outside every namespace.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Page = SidebarItem::Page;

// Only the two ends are trimmed; the space inside "go to" stays, since it separates the words that
// are searched for.
TEST(CommandBarRules, TypedTextLosesOnlyTheSpacesAndTabsAroundIt)
{
    const struct
    {
        QString text;
        QString trimmed;
    } cases[] = {
        {u""_s, u""_s},
        {u" \t "_s, u""_s},
        {u"  go to \t"_s, u"go to"_s},
        // Spaces of other widths count; line breaks don't.
        {u"\u00a0tax\u3000"_s, u"tax"_s},
        {u"\ntax\n"_s, u"\ntax\n"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(CommandRows::trimmed(each.text), each.trimmed) << each.text.toStdString();
}

// These words are what typed text is matched against. They come out in lower case and in the order
// of the row, and text made of separators alone gives none.
TEST(CommandBarRules, RowsSplitIntoWordsAtEveryCharacterThatIsNeitherLetterNorNumber)
{
    const struct
    {
        QString text;
        QStringList words;
    } cases[] = {
        {u"Turn On Auto-sort"_s, {u"turn"_s, u"on"_s, u"auto"_s, u"sort"_s}},
        {u"Write a Rule\u2026 Like \u201cbank statements go in Finance, by year\u201d"_s,
         {u"write"_s, u"a"_s, u"rule"_s, u"like"_s, u"bank"_s, u"statements"_s, u"go"_s, u"in"_s, u"finance"_s, u"by"_s,
          u"year"_s}},
        {u"~/Downloads/Tax_2024 (old)"_s, {u"downloads"_s, u"tax"_s, u"2024"_s, u"old"_s}},
        // An accent written after its letter stays in the word; numbers of every script count.
        {u"Cafe\u0301 \u00c9T\u00c9 \u216b"_s, {u"cafe\u0301"_s, u"\u00e9t\u00e9"_s, u"\u217b"_s}},
        {u"\u6587\u66f8 Photos"_s, {u"\u6587\u66f8"_s, u"photos"_s}},
        {u" -- "_s, {}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(CommandRows::words(each.text), each.words) << each.text.toStdString();
}

// Picks the folder the test names.
class ScriptedChooser final : public FolderChooser
{
public:
    explicit ScriptedChooser(FileUrl folder) : m_folder(std::move(folder)) {}
    // Answers without a dialog and without waiting, so the row that adds a folder can run
    // unattended.
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override { co_return m_folder; }

private:
    FileUrl m_folder;
};

// A model over a test profile watching ~/Downloads (three files waiting, one of them not sure, no last sort) with
// auto-sort off, and the palette's rows over it, shown.
class CommandBarTest : public testing::Test
{
protected:
    // Builds the model's folders, settings and states first, then the rows over them, and shows
    // the palette last.
    CommandBarTest()
    {
        QDir(home.path()).mkpath(u"Downloads"_s);
        QDir(home.path()).mkpath(u"Other"_s);
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.watchesAtStart = false;
        // The second folder isn't watched at the start, so finding it among the watched ones later
        // proves that the add row worked.
        services.chooser = std::make_shared<ScriptedChooser>(FileUrl::fromPath(home.filePath(u"Other"_s)));
        model = std::make_unique<AppModel>(std::move(services));
        PellamSettings settings = model->preferences().settings();
        // Off to begin with, so the auto row reads "Turn On Auto-sort" and running it has a change
        // to make.
        settings.automatic = false;
        model->preferences().setSettings(settings);
        model->watchedFolders().setFolders({downloads()});
        model->folderPages().setStates({{downloads(), waiting(downloads(), 3, 1)}});
        // The callback counts the tours the lesson row asks for. The home path lets a folder below
        // it be shown in short, as ~/Downloads.
        rows = std::make_unique<CommandRows>(ScreenParts::commandBar(*model),
                                             CommandRows::Services{[this] { ++tours; }, home.path()});
        // Checks the rows against the rules for item models whenever they change during a test. In
        // this mode it reports a breach as a warning and doesn't end the program.
        tester = std::make_unique<QAbstractItemModelTester>(rows.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
        model->navigation().setCommandBarShown(true);
    }

    FileUrl downloads() const { return FileUrl::fromPath(home.filePath(u"Downloads"_s)); }
    // The same folder as text, because the id of a folder's row is its action and this path, such
    // as "sort-" followed by the path.
    QString path() const { return home.filePath(u"Downloads"_s); }

    // `count` files written in `folder`, each proposed under a new name in place; the last `unsure` not sure.
    FolderState waiting(const FileUrl &folder, int count, int unsure) const
    {
        FolderState state;
        for (int index = 0; index < count; ++index) {
            const FileUrl file = folder.appending(u"scan %1.pdf"_s.arg(index + 1));
            QFile written(file.path());
            written.open(QIODevice::WriteOnly);
            written.write("%PDF-1.4\n");
            Proposal proposal(file, u"Electricity Bill %1.pdf"_s.arg(index + 1), std::nullopt, FileCategory::invoice,
                              QString(), Proposal::Source::basicRules, std::nullopt);
            // With a count of 3 and 1 unsure, indexes 0 and 1 are below 2 and sure, while index 2
            // is not.
            proposal.sure = index < count - unsure;
            state.proposals.append(proposal);
        }
        return state;
    }

    // The ids in shown order, so that comparing lists checks both which rows are there and how
    // they are arranged.
    QStringList ids() const
    {
        QStringList shown;
        for (const CommandRows::Command &each : rows->shown())
            shown.append(each.id);
        return shown;
    }
    // Gives null when no such row is shown. The pointer leads into the list of shown rows, so look
    // the row up again after anything that changes them.
    const CommandRows::Command *row(const QString &id) const
    {
        for (const CommandRows::Command &each : rows->shown())
            if (each.id == id)
                return &each;
        return nullptr;
    }
    // Highlights the row `id` and runs it: the palette closes at once, the command on a later turn.
    void run(const QString &id)
    {
        // An id that isn't shown gives -1 here, which the next check is there to report by name.
        rows->choose(int(ids().indexOf(id)));
        ASSERT_GE(rows->chosen(), 0) << id.toStdString();
        ASSERT_TRUE(rows->run());
        EXPECT_FALSE(model->navigation().commandBarShown());
    }

    // Members are destroyed from the last to the first: the tester before the rows it watches, the
    // rows before the model they read, and the folder on disk after all of them.
    test::TempFolder home;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CommandRows> rows;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Goes up once for each tour that is asked for.
    int tours = 0;
};

// The twelve rows that don't depend on a folder, in the order they are shown. With no folder
// watched they are the whole list; each folder puts up to four more in front.
const QStringList fixedIds{u"today"_s, u"insights"_s, u"history"_s, u"filemap"_s, u"cleanup"_s, u"browse"_s,
                           u"auto"_s,  u"add"_s,      u"rule"_s,    u"places"_s,  u"lesson"_s,  u"settings"_s};

// Text that is blank after trimming shows everything and no find row. Otherwise each typed word
// must begin some word of the title or detail, in any order. "files go" therefore finds "Go to All
// Files" but not "Go to Every File Sorted", whose word is shorter. "auto-sort" finds only the find
// row, because rows are split at the hyphen and typed text isn't.
TEST_F(CommandBarTest, EveryTypedWordBeginsAWordOfTheRowAndTheFindRowEndsTheList)
{
    const QString sort = u"sort-"_s + path();
    const struct
    {
        QString text;
        QStringList ids;
    } cases[] = {
        {u""_s, QStringList{sort, u"check-"_s + path(), u"open-"_s + path()} + fixedIds},
        {u" \t "_s, QStringList{sort, u"check-"_s + path(), u"open-"_s + path()} + fixedIds},
        {u"go to"_s, {u"today"_s, u"insights"_s, u"history"_s, u"filemap"_s, u"cleanup"_s, u"browse"_s, u"search"_s}},
        {u"files go"_s, {u"browse"_s, u"search"_s}},
        {u"auto-sort"_s, {u"search"_s}},
        {u"ready"_s, {sort, u"search"_s}},
        {u"CLEAN"_s, {u"cleanup"_s, u"search"_s}},
        {u"  go   clean "_s, {u"cleanup"_s, u"search"_s}},
        {u"xyz"_s, {u"search"_s}},
    };
    for (const auto &each : cases) {
        rows->setText(each.text);
        EXPECT_EQ(ids(), each.ids) << each.text.toStdString();
        EXPECT_EQ(rows->count(), each.ids.size()) << each.text.toStdString();
    }
    // The find row quotes the text without the spaces around it.
    rows->setText(u"  auto-sort\t"_s);
    EXPECT_EQ(row(u"search"_s)->title, u"Find \u201cauto-sort\u201d"_s);
    EXPECT_EQ(row(u"search"_s)->detail, u"Files by what they are, in everything Quillory knows"_s);
    EXPECT_EQ(row(u"search"_s)->symbol, u"magnifyingglass"_s);
    EXPECT_TRUE(row(u"search"_s)->keys.isEmpty());
}

// The sort row counts all the waiting files, the unsure one included, so the fixture gives 3 files
// ready and also 1 file to check.
TEST_F(CommandBarTest, RowsSayWhatTheirPartsGive)
{
    const struct
    {
        QString id;
        QString title;
        QString detail;
        QString symbol;
        QString keys;
    } cases[] = {
        {u"sort-"_s + path(), u"Sort Downloads"_s, u"3 files ready"_s, u"wand.and.sparkles"_s, u"Ctrl+Return"_s},
        {u"check-"_s + path(), u"Check Not Sure in Downloads"_s, u"1 file"_s, u"questionmark.circle"_s, QString()},
        {u"open-"_s + path(), u"Open Downloads"_s, u"~/Downloads"_s, u"folder"_s, QString()},
        {u"today"_s, u"Go to Today"_s, u"What needs you"_s, u"sun.horizon"_s, u"Ctrl+3"_s},
        {u"filemap"_s, u"Go to Every File Sorted"_s, u"The File Map"_s, u"map"_s, u"Ctrl+6"_s},
        {u"browse"_s, u"Go to All Files"_s, u"Browse any folder"_s, u"square.grid.2x2"_s, u"Ctrl+2"_s},
        {u"auto"_s, u"Turn On Auto-sort"_s, u"New files sorted as they arrive"_s, u"bolt"_s, QString()},
        {u"rule"_s, u"Write a Rule in Your Own Words\u2026"_s,
         u"Like \u201cbank statements go in Finance, by year\u201d"_s, u"text.word.spacing"_s, QString()},
        // No place beyond the watched folders exists here to name.
        {u"places"_s, u"Watch More Places\u2026"_s, QString(), u"tray.and.arrow.down"_s, QString()},
        {u"settings"_s, u"Open Settings"_s, QString(), u"gearshape"_s, u"Ctrl+,"_s},
    };
    for (const auto &each : cases) {
        const CommandRows::Command *found = row(each.id);
        // Asserted, because the lines below read through the pointer.
        ASSERT_TRUE(found) << each.id.toStdString();
        EXPECT_EQ(found->title, each.title);
        EXPECT_EQ(found->detail, each.detail) << each.id.toStdString();
        EXPECT_EQ(found->symbol, each.symbol) << each.id.toStdString();
        EXPECT_EQ(found->keys, each.keys) << each.id.toStdString();
    }
    // One waiting file, sure: one file ready and nothing to check; a folder outside the home shows its whole path.
    const FileUrl elsewhere = FileUrl::fromPath(u"/srv/shared/Scans"_s);
    model->watchedFolders().setFolders({downloads(), elsewhere});
    // No unsure file means no check row, and an empty state leaves a folder with its open row
    // alone. That makes three rows for the two folders.
    model->folderPages().setStates({{downloads(), waiting(downloads(), 1, 0)}, {elsewhere, FolderState{}}});
    EXPECT_EQ(ids().mid(0, 3), (QStringList{u"sort-"_s + path(), u"open-"_s + path(), u"open-/srv/shared/Scans"_s}));
    EXPECT_EQ(row(u"sort-"_s + path())->detail, u"1 file ready"_s);
    EXPECT_EQ(row(u"open-/srv/shared/Scans"_s)->detail, u"/srv/shared/Scans"_s);
    // The model's rows are the shown commands, role by role.
    const QModelIndex first = rows->index(0, 0);
    // Title and keys are read at offsets 2 and 5 from the user role, so a role put in ahead of
    // them would shift these numbers.
    EXPECT_EQ(rows->data(first, Qt::UserRole + 2).toString(), u"Sort Downloads"_s);
    EXPECT_EQ(rows->data(first, Qt::UserRole + 5).toString(), u"Ctrl+Return"_s);
}

// The row is offered only when the history has a sort to undo and the folder's page still lists
// sorted files; either one alone isn't enough.
TEST_F(CommandBarTest, TheUndoRowNeedsALastSortAndSortedFiles)
{
    const FileUrl from = downloads().appending(u"scan 9.pdf"_s);
    const FileUrl to = downloads().appending(u"Finance/Electricity Bill 9.pdf"_s);
    // Cutting off the last part of the path leaves the folder, which must exist before the file
    // can be written into it.
    QDir().mkpath(to.path().section(u'/', 0, -2));
    QFile written(to.path());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    // Describes a finished sort from the old place to the new one. Only the new place has a file
    // on disk, so undoing it can be seen there.
    const HistoryEntry entry{.id = QUuid::createUuid(),
                             .batch = QUuid::createUuid(),
                             .date = QDateTime::currentDateTimeUtc(),
                             .from = from,
                             .to = to,
                             .undone = false};
    FolderState sorted;
    sorted.sorted.append({to, from, u"Finance"_s});
    const QString undo = u"undo-"_s + path();
    const struct
    {
        bool lastSort;
        bool sortedFiles;
        bool offered;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    // The case with both must stay last: the checks after the loop use the model as that round
    // leaves it.
    for (const auto &each : cases) {
        model->historyKeeping().setHistory(each.lastSort ? QList{entry} : QList<HistoryEntry>());
        model->folderPages().setStates({{downloads(), each.sortedFiles ? sorted : FolderState{}}});
        EXPECT_EQ(ids().contains(undo), each.offered) << each.lastSort << each.sortedFiles;
    }
    const CommandRows::Command *found = row(undo);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, u"Undo the Last Sort in Downloads"_s);
    EXPECT_EQ(found->detail, u"Every file back where it was"_s);
    EXPECT_EQ(found->keys, u"Ctrl+Alt+Z"_s);
    // Undo comes right before the folder's open row.
    EXPECT_EQ(ids().indexOf(undo) + 1, ids().indexOf(u"open-"_s + path()));

    // Remembered because undoing from the palette must leave the user on the page they were on.
    const SidebarItem shown = model->navigation().selection();
    run(undo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(from.path()); }, test::patience()));
    EXPECT_FALSE(QFile::exists(to.path()));
    EXPECT_EQ(model->navigation().selection(), shown);
}

TEST_F(CommandBarTest, TheAutoRowFollowsTheSettingAndFlipsItOnce)
{
    // Set up before the row is run, so that even a change made at once would be counted.
    QSignalSpy flipped(&model->preferences(), &Preferences::settingsChanged);
    run(u"auto"_s);
    EXPECT_TRUE(flipped.isEmpty()) << "the command waits for a later turn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !flipped.isEmpty(); }, test::patience()));
    // Gives a second change time to arrive before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(flipped.size(), 1);
    EXPECT_TRUE(model->preferences().settings().automatic);

    model->navigation().setCommandBarShown(true);
    EXPECT_EQ(row(u"auto"_s)->title, u"Turn Off Auto-sort"_s);
    EXPECT_EQ(row(u"auto"_s)->detail, u"New files will wait for you"_s);
    // Typing finds it by its new words only.
    rows->setText(u"turn off"_s);
    EXPECT_EQ(ids(), (QStringList{u"auto"_s, u"search"_s}));
}

TEST_F(CommandBarTest, TheSortRowShowsTheFolderAndSortsItsFiles)
{
    // Starts away from the folder, so that ending on its page is the work of the sort row.
    model->navigation().setSelection(SidebarItem::page(Page::history));
    run(u"sort-"_s + path());
    // Nothing has started yet, because the command runs on a later turn than the closing of the
    // palette.
    EXPECT_EQ(model->sortRuns().sortsStarted(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sortRuns().sortsFinished() == 1; }, test::patience()));
    EXPECT_EQ(model->sortRuns().sortsStarted(), 1);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(downloads()));
    // All three files get their new names, also the one that isn't sure.
    for (int index = 1; index <= 3; ++index) {
        EXPECT_TRUE(QFile::exists(home.filePath(u"Downloads/Electricity Bill %1.pdf"_s.arg(index)))) << index;
        EXPECT_FALSE(QFile::exists(home.filePath(u"Downloads/scan %1.pdf"_s.arg(index)))) << index;
    }
}

// Runs each row and waits for what it should change in the model. The rounds share one model, so
// their order matters: the three settings rows count requests from the same start, and the row
// that adds a folder comes last.
TEST_F(CommandBarTest, EveryOtherRowActsThroughTheModel)
{
    Navigation &navigation = model->navigation();
    // Requests are compared with this starting number: rule makes it one more, places two more and
    // settings three more.
    const int asked = navigation.settingsRequests();
    const SidebarItem folderPage = SidebarItem::folderPage(downloads());
    const struct
    {
        QString id;
        std::function<bool()> done;
    } cases[] = {
        {u"today"_s, [&] { return navigation.selection() == SidebarItem::page(Page::overview); }},
        {u"insights"_s, [&] { return navigation.selection() == SidebarItem::page(Page::insights); }},
        {u"history"_s, [&] { return navigation.selection() == SidebarItem::page(Page::history); }},
        {u"filemap"_s, [&] { return navigation.selection() == SidebarItem::page(Page::fileMap); }},
        {u"cleanup"_s, [&] { return navigation.selection() == SidebarItem::page(Page::cleanup); }},
        {u"browse"_s, [&] { return navigation.selection() == SidebarItem::page(Page::browse); }},
        {u"open-"_s + path(), [&] { return navigation.selection() == folderPage; }},
        {u"check-"_s + path(),
         [&] { return navigation.selection() == folderPage && model->sortRuns().checking() == downloads(); }},
        {u"rule"_s,
         [&] { return navigation.settingsRequests() == asked + 1 && navigation.settingsPane() == u"rules"_s; }},
        {u"places"_s,
         [&] { return navigation.settingsRequests() == asked + 2 && navigation.settingsPane() == u"folders"_s; }},
        {u"settings"_s, [&] { return navigation.settingsRequests() == asked + 3 && !navigation.settingsPane(); }},
        {u"lesson"_s, [&] { return tours == 1; }},
        {u"add"_s,
         [&] { return model->watchedFolders().folders().contains(FileUrl::fromPath(home.filePath(u"Other"_s))); }},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.id.toStdString());
        // Puts another page on screen first, so that reaching the folder's page is due to the open
        // row.
        if (each.id == u"open-"_s + path())
            navigation.setSelection(SidebarItem::page(Page::history));
        navigation.setCommandBarShown(true);
        // The round before left the highlight on the row it ran, so this shows that opening the
        // palette resets it.
        EXPECT_EQ(rows->chosen(), 0) << "every showing starts at the first row";
        run(each.id);
        EXPECT_TRUE(QTest::qWaitFor(each.done, test::patience()));
    }
    // The find row hands the typed text, trimmed, to the search.
    navigation.setCommandBarShown(true);
    rows->setText(u"  tax papers "_s);
    // A step far beyond the end stops at the last row, which is the find row.
    rows->step(100);
    run(u"search"_s);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return model->searchEntry().searchText() == u"tax papers"_s; }, test::patience()));
}

// The highlight is kept within the list when it is stepped, but not when the list gets shorter, so
// running has to check it as well.
TEST_F(CommandBarTest, ArrowsStopAtTheEndsAndAHighlightBeyondTheListRunsNothing)
{
    rows->setText(u"go to"_s);
    ASSERT_EQ(rows->count(), 7);
    // Seven rows give the indexes 0 to 6. From 2, a step of 10 stops at 6, and from 5, a step of
    // -10 stops at 0.
    const struct
    {
        int by;
        int chosen;
    } steps[] = {{-1, 0}, {1, 1}, {1, 2}, {10, 6}, {1, 6}, {-1, 5}, {-10, 0}};
    for (const auto &each : steps) {
        rows->step(each.by);
        EXPECT_EQ(rows->chosen(), each.chosen) << each.by;
    }
    // Moves off the first row, so that the return to 0 after typing can be seen.
    rows->step(4);
    // Typing highlights the first row again.
    rows->setText(u"go"_s);
    EXPECT_EQ(rows->chosen(), 0);
    // The list shrinks under the unchanged text: the highlight stays where it was, and runs nothing.
    rows->setText(u""_s);
    // Index 14 is the last of the fifteen rows: three for the folder and the twelve fixed ones.
    // Without the folder twelve remain, so the highlight points past the end.
    rows->choose(14);
    model->watchedFolders().setFolders({});
    ASSERT_EQ(rows->count(), 12);
    EXPECT_EQ(rows->chosen(), 14);
    EXPECT_FALSE(rows->run());
    EXPECT_TRUE(model->navigation().commandBarShown());
    // Closing twice tells once.
    QSignalSpy told(&model->navigation(), &Navigation::commandBarShownChanged);
    rows->close();
    rows->close();
    EXPECT_EQ(told.size(), 1);
}

// The real card in a window of its own over the rows, animations off.
class CommandBarCardTest : public CommandBarTest
{
protected:
    void SetUp() override
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The card is loaded from text, with animations off so that positions are final when the
        // tests measure and click. Escape is wired to the rows' close here, as the card only
        // reports it.
        component.setData(R"(import QtQuick
import Pellam.Look
import Pellam.Screens.CommandBar
Rectangle {
    id: page
    required property CommandRows rows
    color: EnvironmentValues.palette.canvasBottom
    EnvironmentValues.animationsOff: true
    width: 660
    height: 520
    CommandBar { objectName: "palette"; x: 40; y: 40; rows: page.rows; onEscaped: page.rows.close() }
})",
                          QUrl(u"qrc:/command-bar-test.qml"_s));
        // rows is a required property, so it has to be given at creation; setting it afterwards
        // would be too late for the component to be made.
        page = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"rows"_s, QVariant::fromValue<QObject *>(rows.get())}}));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        // The first call makes the window the owner that deletes the page, and the second puts the
        // page on screen. Either one without the other would leave it leaked or unseen.
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        window->resize(int(page->width()), int(page->height()));
        window->show();
        window->requestActivate();
        // Keyboard focus depends on an active window, so no test may send keys before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    }
    // The window takes the page with it, before the rows and the model that the page is bound to
    // are destroyed.
    void TearDown() override { window.reset(); }
    // The tests of this suite share one engine, which is released after the last page made from it
    // is gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // Gives the point 0, 0 if the item isn't shown. The palette starts at 40, 40, so a click there
    // misses every row and the test's next check fails.
    QPoint centre(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    void key(Qt::Key key, int times = 1)
    {
        for (int turn = 0; turn < times; ++turn)
            QTest::keyClick(window.get(), key);
    }
    // Typed a letter at a time into whatever has the keys.
    void type(const QString &text)
    {
        // Each letter is sent as one Latin-1 character, so this suits plain text only.
        for (const QChar letter : text)
            QTest::keyClick(window.get(), letter.toLatin1());
    }
    void pictures(const QString &name)
    {
        test::drawInBothLooks(*window, *test::environmentOf(page), u"command-bar-"_s + name);
    }

    // Owned by the window, and no longer valid once that is reset.
    QQuickItem *page = nullptr;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(CommandBarCardTest, TheFieldTakesTheKeysAndTheArrowsStopAtTheEnds)
{
    const QQuickItem *field = find(u"commandBarField"_s);
    ASSERT_TRUE(field);
    // The field has the keys without a click, which is what lets the tests type straight away.
    EXPECT_TRUE(field->hasActiveFocus());
    QQuickItem *palette = find(u"palette"_s);
    // The context is needed to find attached properties such as Accessible, whose names are
    // resolved through the imports of the QML document.
    EXPECT_EQ(QQmlProperty::read(palette, u"Accessible.name"_s, qmlContext(palette)).toString(), u"Command bar"_s);
    EXPECT_EQ(find(u"commandBarCard"_s)->width(), 580);
    pictures(u"empty"_s);

    type(u"go to"_s);
    EXPECT_EQ(rows->text(), u"go to"_s);
    ASSERT_EQ(rows->count(), 7);
    // Two steps down from today pass insights and reach history, at index 2.
    key(Qt::Key_Down, 2);
    EXPECT_EQ(rows->chosen(), 2);
    QQuickItem *history = find(u"command-history"_s);
    ASSERT_TRUE(history);
    EXPECT_TRUE(QQmlProperty::read(history, u"Accessible.selected"_s, qmlContext(history)).toBool());
    EXPECT_EQ(QQmlProperty::read(history, u"Accessible.role"_s, qmlContext(history)).toInt(), int(QAccessible::Button));
    EXPECT_FALSE(QQmlProperty::read(find(u"command-today"_s), u"Accessible.selected"_s, qmlContext(history)).toBool());
    pictures(u"go-to"_s);
    key(Qt::Key_Down, 10);
    EXPECT_EQ(rows->chosen(), 6);
    key(Qt::Key_Up, 10);
    EXPECT_EQ(rows->chosen(), 0);

    // Added to the text already there, making "go tozq". No word begins that way, so only the find
    // row remains, highlighted.
    type(u"zq"_s);
    EXPECT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->chosen(), 0);
    pictures(u"no-match"_s);
}

TEST_F(CommandBarCardTest, HoverHighlightsAndReturnOrAClickRunsTheRow)
{
    type(u"go to"_s);
    // Moving the pointer is enough to highlight the row, which stands at index 3 after today,
    // insights and history. Return then runs it without a click.
    QTest::mouseMove(window.get(), centre(u"command-filemap"_s));
    EXPECT_EQ(rows->chosen(), 3);
    key(Qt::Key_Return);
    EXPECT_FALSE(model->navigation().commandBarShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->navigation().selection() == SidebarItem::page(Page::fileMap); },
                                test::patience()));

    model->navigation().setCommandBarShown(true);
    // The typed text doesn't outlast the closing, so the full list is back and the click below
    // lands in that.
    EXPECT_EQ(rows->text(), QString());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre(u"command-today"_s));
    EXPECT_FALSE(model->navigation().commandBarShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->navigation().selection() == SidebarItem::page(Page::overview); },
                                test::patience()));

    model->navigation().setCommandBarShown(true);
    key(Qt::Key_Escape);
    EXPECT_FALSE(model->navigation().commandBarShown());

    // The list shrank under the highlight: Return leaves the palette open.
    model->navigation().setCommandBarShown(true);
    // The same shrinking list as in the test without a window, this time with a real key press.
    rows->choose(14);
    model->watchedFolders().setFolders({});
    key(Qt::Key_Return);
    EXPECT_TRUE(model->navigation().commandBarShown());
}

TEST_F(CommandBarCardTest, TheHighlightScrollsIntoViewDownALongList)
{
    QList<FileUrl> folders;
    QHash<FileUrl, FolderState> states;
    for (const QString &name : {u"Downloads"_s, u"Desktop"_s, u"Screenshots"_s, u"Scans"_s, u"Invoices"_s}) {
        const FileUrl folder = FileUrl::fromPath(home.filePath(name));
        // Made before the files are written, since opening a file doesn't create its folder.
        QDir(home.path()).mkpath(name);
        folders.append(folder);
        states.insert(folder, waiting(folder, 4, 2));
    }
    model->watchedFolders().setFolders(folders);
    model->folderPages().setStates(states);
    // Each of the five folders has files ready and files to check, so it gives three rows; with
    // the twelve fixed ones that makes 27.
    ASSERT_EQ(rows->count(), 27);
    const auto *list = qobject_cast<const QQuickItem *>(find(u"commandBarList"_s));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->height(), 360);
    // The pointer rests over the second row while the keys scroll the list under it.
    QTest::mouseMove(window.get(), centre(u"command-check-"_s + folders[0].path()));
    EXPECT_EQ(rows->chosen(), 1);
    // From index 1, thirty steps stop at 26. If a row sliding under the resting pointer took the
    // highlight, it would end somewhere else.
    key(Qt::Key_Down, 30);
    EXPECT_EQ(rows->chosen(), 26);
    QQuickItem *last = find(u"command-settings"_s);
    ASSERT_TRUE(last);
    // Both boxes are put into scene coordinates, where they can be compared although the row sits
    // inside scrolled content. The last row must be wholly in view, not just partly.
    const QRectF shown = list->mapRectToScene(list->boundingRect());
    const QRectF box = last->mapRectToScene(last->boundingRect());
    EXPECT_TRUE(shown.contains(box)) << box.top() << " " << box.bottom() << " in " << shown.bottom();
    pictures(u"long-list"_s);
}

} // namespace
