// The folder page's top bar and the bar after a sort: their rules without a window, the bar's life over real sorts on
// a clock the test steps, and the real QML offscreen.
#include "Look/EnvironmentValues.h"
#include "Look/Symbols.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/DestinationGroups.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Lesson.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"
#include "Screens/FolderView/Bars/SortedBarModel.h"
#include "Screens/FolderView/Bars/TopBarModel.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include "../FakeClock.h"
#include "../ItemTree.h"
#include "../ScriptedEngine.h"
#include "../SharedQuickEngine.h"

#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Phase = TopBarModel::Phase;
using Action = TopBarModel::Action;

// A path to build proposals, sorted files and history from. Nothing here creates it on disk; the
// tests that move files use the `folder` of Desk instead.
const FileUrl downloads = FileUrl::fromPath(u"/home/ann/Downloads"_s);

// Counts are grouped as in the United States: 1,234.
class English : public testing::Test
{
protected:
    // The default locale belongs to the whole process, so the destructor puts the C locale back
    // for the tests that follow.
    English() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~English() override { QLocale::setDefault(QLocale::c()); }
};

// A proposal for `name` of Downloads, bound for `into` of Downloads (none keeps it in place).
Proposal proposal(const QString &name, const QString &into = {}, bool sure = true)
{
    // An empty `into` becomes no destination at all, not the Downloads folder itself: that is how
    // a proposal says that the file is renamed where it lies.
    Proposal made(downloads.appending(name), u"New "_s + name,
                  into.isEmpty() ? std::nullopt : std::optional(downloads.appending(into)), FileCategory::other, {},
                  Proposal::Source::basicRules, std::nullopt);
    made.sure = sure;
    return made;
}

// `count` proposals bound for `into`, the first `unsure` of them unsure.
QList<Proposal> proposals(int count, const QString &into, int unsure = 0)
{
    // The names carry the folder and a number, so lists for different folders can be joined
    // without a name twice. With a count of 4 and 2 unsure, "Finance 0.pdf" and "Finance 1.pdf"
    // are unsure and the other two sure.
    QList<Proposal> made;
    for (int n = 0; n < count; ++n)
        made.append(proposal(u"%1 %2.pdf"_s.arg(into.isEmpty() ? u"stay"_s : into).arg(n), into, n >= unsure));
    return made;
}

// One sorted file for each entry of `groups`, in order, so a folder named three times holds three
// files. The number in the name runs over the whole list: Finance, Finance, Images gives f0, f1
// and f2. The new place comes first in a SortedFile, then the old one, then the group.
QList<SortedFile> sortedInto(const QStringList &groups)
{
    QList<SortedFile> files;
    for (const QString &group : groups) {
        const QString name = u"f%1.pdf"_s.arg(files.size());
        files.append({downloads.appending(group).appending(name), downloads.appending(name), group});
    }
    return files;
}

// Makes the board from the same state, so the two can't disagree. The defaults suit the phases
// that tell no time: without history there is no date to set against `now`.
QString status(const FolderState &state, const QList<HistoryEntry> &history = {}, const QDateTime &now = {})
{
    return TopBarModel::status(state, Board::of(state, {}), downloads, history, now);
}

TEST_F(English, PhaseActionAndButtonsFollowTheStateAndAnErrorWinsOverAll)
{
    FolderState reading;
    reading.scanning = true;
    // A second reading over proposals that are already there: scanning wins, so the label stays
    // "Sort" without a count, the button is off and the unsure file brings no check button.
    FolderState readingAgain = reading;
    readingAgain.proposals = proposals(3, u"Finance"_s, 1);
    FolderState ready;
    ready.proposals = proposals(1, u"Finance"_s);
    FolderState unsure;
    unsure.proposals = proposals(4, u"Finance"_s, 2);
    // Both flags are set on purpose: sorting wins over scanning, and the proposals still there
    // don't make the page ready.
    FolderState sorting = ready;
    sorting.sorting = true;
    sorting.scanning = true;
    FolderState sorted;
    sorted.sorted = sortedInto({u"Finance"_s});
    // The error comes on top of sorting and scanning, and in the next state on top of sorted
    // files. Both must give the failed phase with no action, so a failed page offers neither Sort
    // nor Undo.
    FolderState failedSorting = sorting;
    failedSorting.error = u"Permission denied"_s;
    FolderState failedSorted = sorted;
    failedSorted.error = u"Code project"_s;
    const struct
    {
        const char *name;
        FolderState state;
        Phase phase;
        Action action;
        QString sortLabel;
        bool sortEnabled;
        bool showsCheck;
    } cases[] = {
        {"in order", FolderState(), Phase::pellam, Action::none, u"Sort"_s, false, false},
        {"reading", reading, Phase::reading, Action::sort, u"Sort"_s, false, false},
        {"reading again over proposals", readingAgain, Phase::reading, Action::sort, u"Sort"_s, false, false},
        {"one ready", ready, Phase::ready, Action::sort, u"Sort 1 File"_s, true, false},
        {"ready, two unsure", unsure, Phase::ready, Action::sort, u"Sort 4 Files"_s, true, true},
        {"sorting", sorting, Phase::sorting, Action::sort, u"Sorting\u2026"_s, false, false},
        {"sorted", sorted, Phase::sorted, Action::undo, u"Sort"_s, false, false},
        {"error while sorting", failedSorting, Phase::failed, Action::none, u"Sorting\u2026"_s, false, false},
        {"error with sorted files", failedSorted, Phase::failed, Action::none, u"Sort"_s, false, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(TopBarModel::phase(each.state), each.phase);
        EXPECT_EQ(TopBarModel::action(each.state), each.action);
        // The sort label counts only where the action is Sort; in the other rows the bar has no
        // sort button to put it on.
        if (each.action == Action::sort) {
            EXPECT_EQ(TopBarModel::sortLabel(each.state), each.sortLabel);
        }
        // The button has no rule of its own to ask: it is enabled exactly in the ready phase.
        EXPECT_EQ(TopBarModel::phase(each.state) == Phase::ready, each.sortEnabled);
        EXPECT_EQ(TopBarModel::showsCheck(each.state), each.showsCheck);
    }
    // The wording is the same for one file and for more, unlike the sort label, which goes from
    // "File" to "Files".
    EXPECT_EQ(TopBarModel::checkLabel(1), u"Check 1 Not Sure"_s);
    EXPECT_EQ(TopBarModel::checkLabel(2), u"Check 2 Not Sure"_s);
    EXPECT_EQ(TopBarModel::unsureCount(unsure), 2);
}

TEST_F(English, TitlesAndStatusTextsOfEachPhase)
{
    // Scanning with a total of 0 means that the files are still being counted, so the status must
    // not give a number yet.
    FolderState counting;
    counting.scanning = true;
    // Nothing is done yet, but the file in hand is counted: 0 of 10 done reads "Reading 1 of 10".
    FolderState first = counting;
    first.total = 10;
    // At the end the number stops at the total: 40 done of 40 must not read 41.
    FolderState last = counting;
    last.total = 40;
    last.done = 40;
    FolderState sorting;
    sorting.sorting = true;
    FolderState one;
    one.sorted = sortedInto({u"Finance"_s});
    // Four files in Finance and one in Documents. The top bar gives the files alone, "Sorted 5
    // files"; the folders are told by the bar after a sort.
    FolderState five;
    five.sorted = sortedInto({u"Finance"_s, u"Finance"_s, u"Documents"_s, u"Finance"_s, u"Finance"_s});
    // The error's own text shows up in neither line: title and status have fixed words for a
    // failed folder.
    FolderState failed = five;
    failed.error = u"Permission denied"_s;
    const struct
    {
        FolderState state;
        QString title;
        QString status;
        bool working;
    } cases[] = {
        {counting, u"Reading your %@ folder"_s, u"Looking through the folder\u2026"_s, true},
        {first, u"Reading your %@ folder"_s, u"Reading 1 of 10"_s, true},
        {last, u"Reading your %@ folder"_s, u"Reading 40 of 40"_s, true},
        {sorting, u"Sorting your %@ folder"_s, u"Arranging into folders\u2026"_s, true},
        {one, u"Your %@ folder is sorted"_s, u"Sorted 1 file"_s, false},
        {five, u"Your %@ folder is sorted"_s, u"Sorted 5 files"_s, false},
        {failed, u"Can\u2019t open %@"_s, u"Can\u2019t read this folder"_s, false},
        {FolderState(), u"Your %@ folder is in order"_s, u"Nothing waiting"_s, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.status.toStdString());
        // The title depends on the phase alone, so the template still holds its %@ mark here.
        EXPECT_EQ(TopBarModel::titleTemplate(TopBarModel::phase(each.state)), each.title);
        EXPECT_EQ(status(each.state), each.status);
        EXPECT_EQ(TopBarModel::working(each.state), each.working);
    }
    FolderState ready;
    ready.proposals = proposals(2, u"Finance"_s);
    EXPECT_EQ(TopBarModel::titleTemplate(TopBarModel::phase(ready)), u"Your %@ folder, ready to sort"_s);
    // A page can be ready and working at once: one file still being improved is enough, though the
    // phase stays ready and the files can be sorted.
    ready.closerLeft = 1;
    EXPECT_TRUE(TopBarModel::working(ready));
}

TEST_F(English, TheReadyLineCountsFilesFoldersAndWhatElseWaits)
{
    // Each part of the line has its own source: 5 + 4 + 3 proposals make 12 files on 3 cards, the
    // next three parts come from the state's own counts, and the 2 unsure are counted among the
    // proposals. 1234 gets its comma from the locale.
    FolderState full;
    full.proposals =
        proposals(5, u"Finance"_s, 2) + proposals(4, u"Documents"_s) + proposals(3, u"Screen recordings"_s);
    full.duplicates = 1;
    full.closerLeft = 4;
    full.waitingBeyond = 1234;
    // No proposal has a destination, so there is no folder to count and the line says "to rename"
    // instead of "into 0 folders".
    FolderState renamed;
    renamed.proposals = proposals(3, {});
    // The duplicates folder is no folder of the count, so two files bound for it read as files to
    // rename, with the duplicates told in a part of their own.
    FolderState duplicatesOnly;
    duplicatesOnly.proposals = proposals(2, Proposal::duplicatesFolder);
    duplicatesOnly.duplicates = 2;
    FolderState single;
    single.proposals = proposals(1, u"Finance"_s);
    // 2 + 3 + 1 make 6 files, but Finance is the one folder that counts. One file is bound for the
    // duplicates folder, yet no duplicates part appears: that part follows the state's
    // `duplicates`, which is 0 here.
    FolderState mixed;
    mixed.proposals = proposals(2, u"Finance"_s) + proposals(3, {}) + proposals(1, Proposal::duplicatesFolder);
    mixed.waitingBeyond = 1;
    const struct
    {
        FolderState state;
        QString line;
    } cases[] = {
        {full, u"12 files into 3 folders \u00b7 1 duplicate \u00b7 improving 4 \u00b7 1,234 more after these \u00b7 "
               u"2 not sure"_s},
        {renamed, u"3 files to rename"_s},
        {duplicatesOnly, u"2 files to rename \u00b7 2 duplicates"_s},
        {single, u"1 file into 1 folder"_s},
        {mixed, u"6 files into 1 folder \u00b7 1 more after these"_s},
    };
    for (const auto &each : cases) {
        EXPECT_EQ(TopBarModel::readyLine(each.state, Board::of(each.state, {})), each.line);
        // In the ready phase the status is this very line, so the two must not drift apart.
        EXPECT_EQ(status(each.state), each.line);
    }
}

TEST_F(English, TheIdleLineSaysWhenAFileWasLastSortedOutOfThisFolder)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC);
    // All entries go to the same place outside Downloads, so what decides whether an entry belongs
    // to the folder is where the file came from.
    const auto entry = [](const QString &from, const QDateTime &date, bool undone = false) {
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = date,
                            .from = FileUrl::fromPath(from),
                            .to = FileUrl::fromPath(u"/home/ann/Documents/x.pdf"_s),
                            .undone = undone};
    };
    const QString here = u"/home/ann/Downloads/a.pdf"_s;
    const QString elsewhere = u"/home/ann/Desktop/a.pdf"_s;
    // In the row for two hours ago, the newest entry is from another folder and the next one is
    // undone. Both are passed over, and of the two left, 2 hours beats 3 days. 30 hours hold one
    // whole day, so they read as yesterday.
    const struct
    {
        const char *name;
        QList<HistoryEntry> history;
        QString line;
    } cases[] = {
        {"no history", {}, u"Nothing waiting"_s},
        {"only undone", {entry(here, now.addSecs(-60), true)}, u"Nothing waiting"_s},
        {"only elsewhere", {entry(elsewhere, now.addSecs(-60))}, u"Nothing waiting"_s},
        {"two hours ago",
         {entry(here, now.addDays(-3)), entry(here, now.addSecs(-2 * 3600)), entry(here, now.addSecs(-60), true),
          entry(elsewhere, now.addSecs(-30))},
         u"Nothing waiting \u00b7 last sorted 2 hours ago"_s},
        {"yesterday", {entry(here, now.addSecs(-30 * 3600))}, u"Nothing waiting \u00b7 last sorted yesterday"_s},
        // The history is newest last, but a put-back file's new entry may come after: the newest date counts.
        {"newest date",
         {entry(here, now.addSecs(-5 * 60)), entry(here, now.addDays(-10))},
         u"Nothing waiting \u00b7 last sorted 5 minutes ago"_s},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(TopBarModel::idleLine(downloads, each.history, now), each.line);
        // An empty state is the idle phase, so its status must be the idle line, with history and
        // time passed through.
        EXPECT_EQ(status(FolderState(), each.history, now), each.line);
    }
}

// The largest unit that fits whole is used and the rest is dropped: 3 hours and 5 seconds is 3
// hours, 20 days is 2 weeks. One day, week or month back has words of its own, while one minute
// keeps its number. From 15 October to 14 March is 4 whole months and 27 days, so not yet 5.
TEST_F(English, RelativeDatesInWordsWithTheLargestWholeUnit)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC);
    const struct
    {
        QDateTime date;
        QString text;
    } cases[] = {
        {now, u"now"_s},
        {now.addSecs(30), u"now"_s}, // a clock set back reads as now, never "in 30 seconds"
        {now.addSecs(-12), u"12 seconds ago"_s},
        {now.addSecs(-60), u"1 minute ago"_s},
        {now.addSecs(-3 * 3600 - 5), u"3 hours ago"_s},
        {now.addDays(-1), u"yesterday"_s},
        {now.addDays(-3), u"3 days ago"_s},
        {now.addDays(-8), u"last week"_s},
        {now.addDays(-20), u"2 weeks ago"_s},
        {now.addMonths(-1), u"last month"_s},
        {now.addMonths(-5).addDays(1), u"4 months ago"_s},
        {now.addYears(-2), u"2 years ago"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(TopBarModel::relative(each.date, now), each.text) << each.text.toStdString();
}

// A plain TEST will do: no text here holds a count, so the locale can't change it.
TEST(TopBarTexts, HelpTextsNameTheLinuxShortcuts)
{
    EXPECT_EQ(TopBarModel::sortHelp(), u"Move every file into its folder (Ctrl+Return). Undo puts them all back."_s);
    EXPECT_EQ(TopBarModel::undoHelp(), u"Put every file back where it was, with its old name (Ctrl+Alt+Z)"_s);
    EXPECT_EQ(TopBarModel::checkHelp(), u"Go through the files Quillory isn't sure of, one at a time"_s);
    // Must stay the same key as the one named in the sort button's help above.
    EXPECT_EQ(TopBarModel::sortShortcut(), u"Ctrl+Return"_s);
    EXPECT_EQ(SortedBarModel::showLabel(), u"Show in File Manager"_s);
    EXPECT_EQ(SortedBarModel::showHelp(), u"Open the folder, to see where everything went"_s);
    // Both bars offer the same undo, so they must explain it in the same words.
    EXPECT_EQ(SortedBarModel::undoHelp(), TopBarModel::undoHelp());
    // The marks the bars draw are in the symbol font.
    EXPECT_FALSE(Symbols::glyph(u"arrow.uturn.backward"_s).isEmpty());
    EXPECT_FALSE(Symbols::glyph(u"xmark"_s).isEmpty());
}

TEST_F(English, TheSortedSentenceCountsFilesAndFoldersButNotRenamesInPlaceNorDuplicates)
{
    // The group name that stands for files renamed where they lie. It is asked for rather than
    // spelled out, so the test follows a change of the name.
    const QString inPlace = DestinationGroups::renamedInPlace();
    // Folders are told from two up: five files in Finance read "Sorted 5 files". Files renamed in
    // place or put among the duplicates count as files but not as folders. The group's whole name
    // is compared, so "Duplicates/Old" is a folder like any other and makes two with Finance. A
    // nested group such as "Images/Food & drinks" is one folder.
    const struct
    {
        QStringList groups;
        QString sentence;
    } cases[] = {
        {{u"Finance"_s}, u"Sorted 1 file"_s},
        {{inPlace}, u"Sorted 1 file"_s},
        {QStringList(5, u"Finance"_s), u"Sorted 5 files"_s},
        {{u"Finance"_s, u"Finance"_s, u"Finance"_s, u"Images/Food & drinks"_s, u"Images/Food & drinks"_s},
         u"Sorted 5 files into 2 folders"_s},
        {{u"Finance"_s, u"Finance"_s, u"Finance"_s, inPlace, inPlace}, u"Sorted 5 files"_s},
        // The duplicates card is no folder of the ready line either: the two lines agree with the cards.
        {{u"Finance"_s, u"Finance"_s, u"Duplicates"_s}, u"Sorted 3 files"_s},
        {{u"Finance"_s, u"Images"_s, u"Duplicates"_s, inPlace}, u"Sorted 4 files into 2 folders"_s},
        {{u"Duplicates/Old"_s, u"Finance"_s}, u"Sorted 2 files into 2 folders"_s},
        {QStringList(1200, u"Finance"_s) + QStringList{u"Documents"_s, u"Video/Screen recordings"_s},
         u"Sorted 1,202 files into 3 folders"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(SortedBarModel::sentence(sortedInto(each.groups)), each.sentence);
}

// The two texts are made by different classes from different data, proposals and sorted files, so
// this runs the same files through both. They differ in one point: a single folder is told before
// the sort and left out after it.
TEST_F(English, TheReadyLineAndTheSortedSentenceCountTheSameFolders)
{
    const QString duplicates = Proposal::duplicatesFolder;
    const struct
    {
        QList<Proposal> waiting;
        QString ready;
        QString sorted;
    } cases[] = {
        {proposals(3, u"Finance"_s) + proposals(2, u"Images"_s) + proposals(2, duplicates), u"7 files into 2 folders"_s,
         u"Sorted 7 files into 2 folders"_s},
        {proposals(2, u"Finance"_s) + proposals(1, duplicates), u"3 files into 1 folder"_s, u"Sorted 3 files"_s},
        {proposals(2, u"Finance"_s) + proposals(2, {}) + proposals(1, u"Documents"_s), u"5 files into 2 folders"_s,
         u"Sorted 5 files into 2 folders"_s},
        {proposals(2, {}) + proposals(1, duplicates), u"3 files to rename"_s, u"Sorted 3 files"_s},
    };
    for (const auto &each : cases) {
        FolderState ready;
        ready.proposals = each.waiting;
        const Board board = Board::of(ready, {});
        EXPECT_EQ(TopBarModel::readyLine(ready, board), each.ready);
        // Sorted as planned: every file lands on the card it waited on.
        QList<SortedFile> sorted;
        // The card's id serves as folder and as group. The card of files renamed in place has one
        // too, which the sentence must know: 2 for Finance, 2 staying and 1 for Documents are 5
        // files into 2 folders, not 3.
        for (const CardModel &card : board.all()) {
            for (const Proposal &waiting : card.planned)
                sorted.append({downloads.appending(card.id).appending(waiting.newName), waiting.original(), card.id});
        }
        EXPECT_EQ(SortedBarModel::sentence(sorted), each.sorted) << each.ready.toStdString();
    }
}

// A model over a test profile with a Downloads folder of real files, a scripted engine and a clock the test steps,
// and a page of that folder.
class Desk : public English
{
protected:
    // The folder is made before the model that works on it. The model's pauses run on
    // `modelClock`, so a sort that waits goes on when a test ticks, and the engine answers from
    // `script`. The page comes last, once the arrivals are settled and the pool is idle.
    Desk()
    {
        QDir().mkpath(folder.path());
        auto services = AppModel::Services::test(home.path());
        services.pause = modelClock.pause();
        services.engine = test::ScriptedEngine::maker(&script);
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        QThreadPool::globalInstance()->waitForDone();
        model->preferences().setMotion(Motion::off);
        FolderViewModel::Services pageServices;
        pageServices.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC); };
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, pageServices);
    }

    // `names` written into Downloads, each bound for its own folder in `into`.
    QList<Proposal> files(const QStringList &names, const QStringList &into) const
    {
        // Unlike the free `proposals`, this writes real files, which a sort can move and an undo
        // bring back. `into` is read by the same index as `names`, so it needs at least as many
        // entries.
        QList<Proposal> made;
        for (qsizetype n = 0; n < names.size(); ++n)
            made.append(Proposal(FileUrl::fromPath(home.write(u"Downloads/"_s + names[n], "x")), u"New "_s + names[n],
                                 folder.appending(into[n]), FileCategory::invoice, {}, Proposal::Source::basicRules,
                                 std::nullopt));
        return made;
    }
    // Puts the files on the page, sorts them and steps the model's clock until the sort has finished.
    void sortFiles(const QList<Proposal> &chosen)
    {
        // Works on a copy of all states and changes one field, so what an earlier sort left on the
        // page stays.
        auto states = model->folderPages().states();
        states[folder].proposals = chosen;
        model->folderPages().setStates(states);
        // Taken before the sort starts: tests sort more than once with the same model, so the wait
        // is for a rise of the count and not for a fixed number.
        const int finished = model->sortRuns().sortsFinished();
        model->sortRuns().sort(chosen, folder);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Ticks only until the sort is counted as finished, so that no pause beginning
                // after it is stepped over. The count is read again below, since the tick itself
                // may finish the sort.
                if (model->sortRuns().sortsFinished() == finished)
                    modelClock.tick();
                return model->sortRuns().sortsFinished() > finished;
            },
            test::patience()));
    }

    // The order of the members matters: `home` comes before `folder`, which is worked out from it.
    // The clocks and the script come before the model, so they outlive the pauses and the engine
    // made from them.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    test::FakeClock modelClock;
    // A clock apart from the model's: sortFiles ticks the model many times, and none of those
    // ticks may run down a bar's countdown.
    test::FakeClock barClock;
    test::Script script;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
};

TEST_F(Desk, TheBarRisesOnlyAfterASortAndGoesWhenItsCountdownEnds)
{
    // A bar that sees no sort finish stays down, even over sorted files.
    auto early = std::make_unique<SortedBarModel>(barClock.pause());
    early->setPage(page.get());
    EXPECT_FALSE(early->shown());
    EXPECT_FALSE(early->counting());

    sortFiles(files({u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s}, {u"Finance"_s, u"Finance"_s, u"Travel"_s}));
    EXPECT_TRUE(early->shown());
    EXPECT_TRUE(early->property("visible").toBool());
    EXPECT_TRUE(early->counting());
    // Read by name, the way QML reads it.
    EXPECT_EQ(early->property("sentence").toString(), u"Sorted 3 files into 2 folders"_s);
    // One sort asks for exactly one wait. The list also shows that the bar asked for none while it
    // was down.
    EXPECT_EQ(barClock.waits, QList<qint64>{14000});

    // A page shown after that sort starts with its bar down.
    SortedBarModel late(barClock.pause());
    late.setPage(page.get());
    EXPECT_FALSE(late.shown());
    EXPECT_FALSE(late.property("visible").toBool());

    // The spy is set up before the tick, so the signal is caught whether it comes during the tick
    // or later from the event loop.
    QSignalSpy hidden(early.get(), &SortedBarModel::shownChanged);
    barClock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hidden.isEmpty(); }, test::patience()));
    EXPECT_FALSE(early->shown());
    EXPECT_FALSE(early->counting());
}

TEST_F(Desk, HoverHoldsTheBarAndLeavingGivesAFreshCountdown)
{
    SortedBarModel bar(barClock.pause());
    bar.setPage(page.get());
    // Counts the starts, as `counting` alone can't tell a fresh countdown from one that simply
    // went on.
    QSignalSpy started(&bar, &SortedBarModel::countdownStarted);
    sortFiles(files({u"a.pdf"_s}, {u"Finance"_s}));
    ASSERT_TRUE(bar.shown());
    EXPECT_EQ(started.size(), 1);

    bar.setHovering(true);
    EXPECT_FALSE(bar.counting());
    // The cancelled countdown ends without lowering the bar, and no new one waits.
    barClock.tick();
    barClock.tick();
    EXPECT_TRUE(bar.shown());
    EXPECT_EQ(started.size(), 1);

    bar.setHovering(false);
    EXPECT_TRUE(bar.counting());
    EXPECT_EQ(started.size(), 2);
    // Another sort while up starts the countdown again from full.
    sortFiles(files({u"b.pdf"_s}, {u"Travel"_s}));
    // One start from the first sort, one from the pointer leaving and one from this sort: a sort
    // that finishes while the bar is up must not leave the old countdown to run out.
    EXPECT_EQ(started.size(), 3);
    EXPECT_TRUE(bar.shown());
    barClock.tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.shown(); }, test::patience()));
}

TEST_F(Desk, UndoPutsTheFilesBackAndLowersTheBarWhileDismissJustLowersIt)
{
    SortedBarModel bar(barClock.pause());
    bar.setPage(page.get());
    const QList<Proposal> chosen = files({u"a.pdf"_s, u"b.pdf"_s}, {u"Finance"_s, u"Travel"_s});
    sortFiles(chosen);
    ASSERT_TRUE(bar.shown());
    // Makes sure that the sort really moved the file; otherwise finding it in its old place after
    // the undo would prove nothing.
    ASSERT_FALSE(QFile::exists(chosen[0].original().path()));

    bar.undo();
    // The bar goes down at once, without waiting for the files, which come back after this.
    EXPECT_FALSE(bar.shown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(chosen[0].original().path()); }, test::patience()));
    // The second file may come back after a pause, so the model's clock has to be stepped. The
    // wait also covers the sorting flag, because the next sort must not start while the undo is
    // still at work.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            modelClock.tick();
            return QFile::exists(chosen[1].original().path()) && !model->folderPages().state(folder).sorting;
        },
        test::patience()));

    // Undo from the bar lowers it even when there is nothing left to undo.
    sortFiles(files({u"c.pdf"_s}, {u"Finance"_s}));
    ASSERT_TRUE(bar.shown());
    bar.dismiss();
    EXPECT_FALSE(bar.shown());
    // Dismissing is no undo: the file stays in Finance under its new name.
    EXPECT_TRUE(QFile::exists(folder.appending(u"Finance/New c.pdf"_s).path()));
    sortFiles(files({u"d.pdf"_s}, {u"Finance"_s}));
    bar.undo();
    EXPECT_FALSE(bar.shown());
    // The bar is already down and its one sort undone; asking again must not raise it.
    bar.undo();
    EXPECT_FALSE(bar.shown());
}

// Keeps two things apart: `shown` is the bar's own life, from a sort to the end of its countdown,
// and `visible` also asks whether the page is at rest with sorted files. The bar's clock is not
// ticked here, so a change of `visible` comes from the page.
TEST_F(Desk, ThePageStateDecidesVisibilityWhileShownSurvives)
{
    SortedBarModel bar(barClock.pause());
    bar.setPage(page.get());
    sortFiles(files({u"a.pdf"_s}, {u"Finance"_s}));
    ASSERT_TRUE(bar.property("visible").toBool());
    auto states = model->folderPages().states();
    // A new sort hides the bar without ending its life, so it can come back when the flag falls.
    states[folder].sorting = true;
    model->folderPages().setStates(states);
    EXPECT_FALSE(bar.property("visible").toBool());
    EXPECT_TRUE(bar.shown());
    states[folder].sorting = false;
    model->folderPages().setStates(states);
    EXPECT_TRUE(bar.property("visible").toBool());
    // Without sorted files the bar has nothing to tell, so it hides though its countdown has not
    // ended.
    states[folder].sorted.clear();
    model->folderPages().setStates(states);
    EXPECT_FALSE(bar.property("visible").toBool());
}

TEST_F(Desk, ShowInFileManagerOpensOnlyAFolderThatIsStillThere)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // Stands before the two pages, whose services write into it by reference, so that it outlives
    // them.
    QStringList started;
    FolderViewModel::Services services;
    services.fileManager.bus = bus.connect(u"nobody"_s); // no file manager answers: xdg-open is the fallback
    // Notes the command instead of starting a program, and returns true as if the program had
    // started.
    services.fileManager.start = [&started](const QString &program, const QStringList &arguments) {
        started.append(program + u' ' + arguments.join(u' '));
        return true;
    };
    services.fileManager.quilloryShowsFolders = [] { return false; };
    // A file lies at this path, so asking whether something exists there would not be enough: it
    // has to be a folder.
    const FileUrl gone = FileUrl::fromPath(home.write(u"Gone"_s, "a file where the folder was"));
    FolderViewModel goneFolder(ScreenParts::folder(*model), gone, services);
    FolderViewModel shownFolder(ScreenParts::folder(*model), folder, services);
    SortedBarModel bar(barClock.pause());
    bar.setPage(&goneFolder);
    bar.showFolder();
    bar.setPage(&shownFolder);
    bar.showFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, test::patience()));
    // Both folders were asked for, the missing one first, so exactly one command shows that the
    // first request started nothing.
    EXPECT_EQ(started, QStringList{u"xdg-open "_s + QUrl::fromLocalFile(folder.path()).toString(QUrl::FullyEncoded)});
}

TEST_F(Desk, TheTopBarActsOnlyThroughItsShownButtons)
{
    TopBarModel bar;
    bar.setPage(page.get());
    QSignalSpy checks(&bar, &TopBarModel::checkRequested);
    QSignalSpy changed(&bar, &TopBarModel::changed);

    auto states = model->folderPages().states();
    states[folder].proposals = files({u"a.pdf"_s, u"b.pdf"_s}, {u"Finance"_s, u"Travel"_s});
    states[folder].proposals[1].sure = false;
    // Reading wins over the two proposals, so the bar has neither a working sort button nor a
    // check button. The calls below must then do nothing, even when made directly and not by a
    // click.
    states[folder].scanning = true;
    model->folderPages().setStates(states);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(bar.property("phase").toString(), u"reading"_s);
    bar.check();
    bar.sort();
    EXPECT_TRUE(checks.isEmpty());
    EXPECT_EQ(model->sortRuns().sortsStarted(), 0);

    states[folder].scanning = false;
    model->folderPages().setStates(states);
    EXPECT_EQ(bar.property("phase").toString(), u"ready"_s);
    EXPECT_EQ(bar.property("status").toString(), u"2 files into 2 folders \u00b7 1 not sure"_s);
    bar.check();
    ASSERT_EQ(checks.size(), 1);
    // The request carries the folder, so whoever listens knows which files to go through.
    EXPECT_EQ(checks[0][0].toUrl(), QUrl::fromLocalFile(folder.path()));

    bar.sort();
    // The sort runs on the model's clock, which must be ticked until it ends. It is the first sort
    // of this model, so the count to reach is 1.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            modelClock.tick();
            return model->sortRuns().sortsFinished() == 1;
        },
        test::patience()));
    // Two calls of sort(), one sort: the call made while reading was dropped, not kept for later.
    EXPECT_EQ(model->sortRuns().sortsStarted(), 1);
    EXPECT_EQ(bar.property("phase").toString(), u"sorted"_s);
    EXPECT_TRUE(bar.property("showsUndo").toBool());
    // Two folders were filled, but the top bar tells just the files.
    EXPECT_EQ(bar.property("status").toString(), u"Sorted 2 files"_s);
    bar.undo();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            modelClock.tick();
            return QFile::exists(folder.appending(u"a.pdf"_s).path());
        },
        test::patience()));
}

// The idle line's time moves on by itself: a second at a time while it counts seconds, then a minute at a time.
TEST_F(Desk, TheIdleLineKeepsTime)
{
    const QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC);
    // `timeHolds` says how long the words stay true: 33 seconds ago is wrong a second later. From
    // 60 seconds on a minute is the step, even for a date two days back, whose words change far
    // less often.
    EXPECT_EQ(TopBarModel::timeHolds(start, start.addSecs(33)), std::chrono::seconds(1));
    EXPECT_EQ(TopBarModel::timeHolds(start, start.addSecs(60)), std::chrono::seconds(60));
    EXPECT_EQ(TopBarModel::timeHolds(start, start.addDays(2)), std::chrono::seconds(60));

    // The page reads this variable by reference, so setting it moves the time. It has to outlive
    // the page and is declared before it.
    QDateTime now = start.addSecs(33);
    FolderViewModel::Services services;
    services.now = [&now] { return now; };
    FolderViewModel ticking(ScreenParts::folder(*model), folder, services);
    model->historyKeeping().setHistory({HistoryEntry{.id = QUuid::createUuid(),
                                                     .batch = QUuid::createUuid(),
                                                     .date = start,
                                                     .from = folder.appending(u"a.pdf"_s),
                                                     .to = folder.appending(u"Finance/a.pdf"_s)}});
    TopBarModel bar;
    bar.setPage(&ticking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.property("phase").toString() == u"pellam"_s; }, test::patience()));
    EXPECT_EQ(bar.property("status").toString(), u"Nothing waiting \u00b7 last sorted 33 seconds ago"_s);

    // Nothing else changes now: each `changed` is the clock's.
    QSignalSpy changed(&bar, &TopBarModel::changed);
    now = start.addSecs(34);
    // This waits in real time for the bar's own timer, about a second, as the bar gets no clock
    // from the test. wait() asks for a new signal, so earlier ones don't count.
    ASSERT_TRUE(changed.wait(test::patience()));
    EXPECT_EQ(bar.property("status").toString(), u"Nothing waiting \u00b7 last sorted 34 seconds ago"_s);
    // The timer now running was set for seconds, so the jump shows at its next turn and not after
    // a minute. 125 seconds hold two whole minutes, hence "2 minutes ago".
    now = start.addSecs(125);
    ASSERT_TRUE(changed.wait(test::patience()));
    EXPECT_EQ(bar.property("status").toString(), u"Nothing waiting \u00b7 last sorted 2 minutes ago"_s);
}

// The real QML offscreen over the desk's page.
class BarView : public Desk
{
protected:
    // The QML type `type` of the module made over the page with `properties`, alone in a window of `size`.
    QQuickItem *show(const char *type, QVariantMap properties, QSize size)
    {
        // Both models get the page before any QML exists, so the sorted bar sees the sorts of the
        // test whichever bar is on show.
        topBar->setPage(page.get());
        sortedBar->setPage(page.get());
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import Pellam\n" + QByteArray(type) + " {}", QUrl(u"qrc:/bar-test.qml"_s));
        properties.insert(u"page"_s, QVariant::fromValue<QObject *>(page.get()));
        auto *content = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(content) << component.errorString().toStdString();
        // gtest's ASSERT macros need a function that returns void, so the failure is noted above
        // and the null is handed to the caller, who asserts on it.
        if (!content)
            return nullptr;
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        test::environmentOf(content)->setAnimationsOff(true);
        window->resize(size);
        // Sets just the width; the height is left to the bar's QML.
        content->setWidth(size.width());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return content;
    }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The item named `name` through the item tree, or none.
    QQuickItem *find(const QString &name) const
    {
        // With no match the list is empty and value(0) gives null rather than failing, which
        // `shown` counts as not shown. With several matches the first one is taken.
        return test::itemsUnder(window->contentItem(),
                                [&](const QQuickItem *item) { return item->objectName() == name; })
            .value(0);
    }
    // Shown: visible itself and through every holder.
    bool shown(const QString &name) const
    {
        // In Qt Quick isVisible() is already false when a parent is hidden, so the holders need no
        // walk of their own. Opacity is not passed down like that and is asked of the item alone.
        const QQuickItem *item = find(name);
        return item && item->isVisible() && item->opacity() > 0;
    }
    // Waits for a frame drawn after the latest change, so that layouts have placed what changed.
    void drawn()
    {
        // The spy comes before the update, so the frame can't slip by unseen. Asking for the
        // update makes sure that a frame comes even when nothing changed.
        QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        EXPECT_TRUE(swapped.wait(test::patience()));
    }
    void click(const QString &name)
    {
        // A button that has just appeared or changed its label may not be laid out yet; without
        // this frame the click could land where the button used to be.
        drawn();
        const QQuickItem *item = find(name);
        ASSERT_TRUE(item) << name.toStdString();
        // The click goes to the window at the button's middle and not to the item itself, so
        // anything lying over the button gets its chance to take it.
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Replaces the states of all folders with this one, so nothing from an earlier state of the
    // page remains.
    void setState(const FolderState &state) { model->folderPages().setStates({{folder, state}}); }

    // The bars' models outlive the window that shows them.
    std::unique_ptr<TopBarModel> topBar = std::make_unique<TopBarModel>();
    // `barClock` belongs to the base class, so it is there before this model asks it for a pause
    // and is still there when the model goes.
    std::unique_ptr<SortedBarModel> sortedBar = std::make_unique<SortedBarModel>(barClock.pause());
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(BarView, TheTopBarShowsThePhaseStatusAndButtons)
{
    FolderState reading;
    reading.scanning = true;
    reading.total = 10;
    reading.proposals = files({u"a.pdf"_s}, {u"Finance"_s});
    // One unsure file from the start: the check button must stay hidden while reading and appear
    // once the page is ready, with the same proposals.
    reading.proposals[0].sure = false;
    setState(reading);
    TopBarModel &bar = *topBar;
    ASSERT_TRUE(show("TopBar", {{u"bar"_s, QVariant::fromValue<QObject *>(&bar)}}, QSize(1000, 160)));
    EXPECT_EQ(find(u"statusText"_s)->property("text").toString(), u"Reading 1 of 10"_s);
    EXPECT_TRUE(shown(u"sortButton"_s));
    // While reading, the sort button stays in its place but takes no clicks; the check button is
    // hidden altogether.
    EXPECT_FALSE(find(u"sortButton"_s)->isEnabled());
    EXPECT_EQ(find(u"sortButton"_s)->property("text").toString(), u"Sort"_s);
    EXPECT_FALSE(shown(u"checkButton"_s));
    EXPECT_FALSE(shown(u"undoButton"_s));

    reading.scanning = false;
    setState(reading);
    EXPECT_EQ(find(u"sortButton"_s)->property("text").toString(), u"Sort 1 File"_s);
    EXPECT_TRUE(find(u"sortButton"_s)->isEnabled());
    EXPECT_TRUE(shown(u"checkButton"_s));
    QSignalSpy checks(&bar, &TopBarModel::checkRequested);
    click(u"checkButton"_s);
    EXPECT_EQ(checks.size(), 1);

    // The proposals and the unsure file are still there, so it is the error alone that takes all
    // three buttons away.
    FolderState failed = reading;
    failed.error = u"Permission denied"_s;
    setState(failed);
    EXPECT_EQ(find(u"statusText"_s)->property("text").toString(), u"Can\u2019t read this folder"_s);
    EXPECT_FALSE(shown(u"sortButton"_s));
    EXPECT_FALSE(shown(u"checkButton"_s));
    EXPECT_FALSE(shown(u"undoButton"_s));
}

TEST_F(BarView, TheSortedBarRisesAfterASortAndItsCrossLowersIt)
{
    SortedBarModel *bar = sortedBar.get();
    QQuickItem *content = show("SortedBar", {{u"bar"_s, QVariant::fromValue<QObject *>(bar)}}, QSize(520, 60));
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->isVisible());
    sortFiles(files({u"a.pdf"_s, u"b.pdf"_s}, {u"Finance"_s, u"Travel"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->isVisible(); }, test::patience()));
    EXPECT_EQ(find(u"sortedSentence"_s)->property("text").toString(), u"Sorted 2 files into 2 folders"_s);
    EXPECT_EQ(find(u"sortedShow"_s)->property("text").toString(), u"Show in File Manager"_s);
    // The pointer resting on the bar holds its countdown.
    drawn();
    // Moves the pointer through the window and not by setHovering, so this tests that the QML
    // passes the hovering on to the model.
    QTest::mouseMove(window.get(), content->mapToScene(QPointF(content->width() / 2, content->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->hovering(); }, test::patience()));
    EXPECT_FALSE(bar->counting());
    // The pointer is still over the bar here, so the cross must lower a bar whose countdown is
    // being held.
    click(u"sortedDismiss"_s);
    EXPECT_FALSE(bar->shown());
    EXPECT_FALSE(content->isVisible());
}

} // namespace

// The sort button glows on the lesson's sort step only, and not while a card is open on the page; the click still
// reaches the button through the ring.
TEST_F(BarView, TheLessonRingsTheSortButtonOnItsStep)
{
    model->watchedFolders().setFolders({folder});
    FolderState ready;
    ready.proposals = files({u"a.pdf"_s}, {u"Finance"_s});
    setState(ready);
    ASSERT_TRUE(show("TopBar", {{u"bar"_s, QVariant::fromValue<QObject *>(topBar.get())}}, QSize(1000, 160)));
    EXPECT_FALSE(shown(u"sortTourMark"_s));

    Lesson &lesson = model->lesson();
    lesson.startTour();
    // The step is looked up by its meaning, so the test holds when steps are added or moved.
    // Should it be missing, the index would be -1 and the check below stops the test.
    lesson.moveTour(int(lesson.tourStops().indexOf(TourStop::sort)));
    ASSERT_EQ(lesson.tour(), TourStop::sort);
    EXPECT_EQ(page->property("tourMark").toString(), u"sort"_s);
    EXPECT_TRUE(shown(u"sortTourMark"_s));
    EXPECT_FALSE(shown(u"undoTourMark"_s));
    const QQuickItem *ring = find(u"sortTourMark"_s);
    const QQuickItem *button = find(u"sortButton"_s);
    // The ring is measured against the button as it is now, 12 larger both ways, so it has to
    // follow the button when its label gets longer.
    EXPECT_EQ(ring->width(), button->width() + 12);
    EXPECT_EQ(ring->height(), button->height() + 12);

    // An open card hides the ring while the tour stays on its step, so closing the card brings it
    // back without another move of the tour.
    model->folderPages().setOpenGroup(u"Finance"_s);
    EXPECT_FALSE(shown(u"sortTourMark"_s));
    model->folderPages().setOpenGroup(std::nullopt);
    EXPECT_TRUE(shown(u"sortTourMark"_s));

    const int sorts = model->sortRuns().sortsStarted();
    click(u"sortButton"_s);
    // The ring lies around the button that was clicked; had it taken the click, no sort would have
    // started.
    EXPECT_EQ(model->sortRuns().sortsStarted(), sorts + 1);
    lesson.endTour();
    EXPECT_FALSE(shown(u"sortTourMark"_s));
}
