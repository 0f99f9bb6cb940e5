/*
 * Hands files and folders to a whole app model and checks what becomes of them on disk, in the
 * history, on the island, in the index and in the window's requests. HandedIn writes real files
 * into a temporary home and builds the model around a scripted engine, whose script the test sets
 * up before it starts a run. receive() returns before its files are sorted, so those tests wait
 * for a signal whose spy they made beforehand, while sortNow() is awaited to its end. Saves are
 * counted only after the history has been flushed.
 */
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/IndexRefreshing.h"
#include "Model/Navigation.h"
#include "Model/OccasionFolder.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "HandedInFiles.h"
#include "IndexRefreshes.h"
#include "RefusingJournal.h"
#include "Screens/Browser/BrowserMenu.h"
#include "ScriptedEngine.h"

#include "History/HistoryStore.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Occasion names by file name; keeps the files of every group it was asked about.
class TableOccasions final : public OccasionFinder
{
public:
    // Each call adds one group to `asked`, so the list shows both how the files were grouped and
    // in which order the groups came. Files without an entry in `names` get no occasion.
    QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among, QPointer<const Preferences>,
                                                   std::shared_ptr<PersonalCalendar>) override
    {
        QList<FileUrl> group;
        QHash<FileUrl, QString> found;
        for (const Proposal &proposal : among) {
            group.append(proposal.original());
            if (names.contains(proposal.original().fileName()))
                found.insert(proposal.original(), names.value(proposal.original().fileName()));
        }
        asked.append(group);
        // An answer about a file outside the group goes along with every reply, so the runs are
        // also tested with a name they didn't ask for.
        found.insert(FileUrl::fromPath(u"/nowhere/else.jpg"_s), u"Stray"_s);
        co_return found;
    }
    QHash<QString, QString> names;
    QList<QList<FileUrl>> asked;
};

// A model over a test profile with the scripted engine, occasions by table, the recording island and index.
struct HandedIn
{
    // The battery's files have to be in the profile before the model is built over it. With them
    // the computer runs on a discharging battery, which makes the model easy-going.
    explicit HandedIn(bool easyGoing = false)
    {
        if (easyGoing) {
            home.write(u"profile/sys/power/BAT0/type"_s, "Battery\n");
            home.write(u"profile/sys/power/BAT0/status"_s, "Discharging\n");
        }
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        // The engine gets the address of this fixture's script, so a test can change the script
        // after the model is made and the engine follows it.
        services.engine = test::ScriptedEngine::maker(&script);
        services.island = island;
        services.occasions = occasions;
        services.search = search;
        model = std::make_unique<AppModel>(std::move(services));
        search->delays.clear(); // the start's own refresh
    }
    // Held answers are let go, so that no task outlives the test, and the saves asked for land before the folder
    // goes.
    ~HandedIn()
    {
        script.release();
        if (model)
            test::await(model->profile().history->flush());
    }

    FileUrl folder(const QString &name) const { return test::folderIn(home, name); }
    FileUrl write(const QString &name) const { return test::settledFile(home, name); }
    // Where the scripted engine sends a file.
    static FileUrl sortedPlace(const FileUrl &file)
    {
        // For example, in/bill.txt goes to in/Documents/Named bill.txt.
        return file.parent().appending(u"Documents"_s).appending(u"Named "_s + file.fileName());
    }
    static bool wasSorted(const FileUrl &file)
    {
        // Both halves are needed: a copy would leave the original, and a lost file would have no
        // new place.
        return !QFile::exists(file.path()) && QFile::exists(sortedPlace(file).path());
    }
    // Every history save asked for so far has ended.
    int savesSoFar(QSignalSpy &saved) const
    {
        // The flush ends the writing, and the events processed after it deliver signals still
        // queued for the spy. Without both, a second save could come after the count and go
        // unnoticed.
        test::await(model->profile().history->flush());
        QCoreApplication::processEvents();
        return int(saved.size());
    }
    void showProposals(const FileUrl &folder, const QList<Proposal> &proposals) const
    {
        // The states are copied, changed and set as a whole. Indexing adds the folder when it is
        // missing, so an empty list of proposals is how a test gives a folder a page.
        auto states = model->folderPages().states();
        states[folder].proposals = proposals;
        model->folderPages().setStates(states);
    }
    SortRuns::SortedNow sortNow(const QList<FileUrl> &files) const
    {
        return test::await(model->sortRuns().sortNow(files));
    }
    // A failed ASSERT returns from this function only: the test is marked as failed but goes on
    // after the call.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, test::patience())); }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // model goes before the script its engine points at, and the home with all the files goes at
    // the end.
    test::TempFolder home;
    mutable test::Script script;
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
    std::shared_ptr<TableOccasions> occasions = std::make_shared<TableOccasions>();
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(ReviewWaitingChanges, OpensTheFirstFolderWithWaitingProposals)
{
    HandedIn handedIn;
    const QList<FileUrl> folders = {handedIn.folder(u"a"_s), handedIn.folder(u"b"_s), handedIn.folder(u"c"_s)};
    handedIn.model->watchedFolders().setFolders(folders);
    // Folder a has a page without proposals, b and c have no page at all. Neither counts as
    // waiting, so the first call must change nothing.
    handedIn.showProposals(folders[0], {});
    const SidebarItem before = handedIn.model->navigation().selection();

    handedIn.model->sortRuns().reviewWaitingChanges();
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 0);
    EXPECT_EQ(handedIn.model->sortRuns().reviewing(), std::nullopt);
    EXPECT_EQ(handedIn.model->navigation().selection(), before);

    const FileUrl file = handedIn.write(u"c/bill.txt"_s);
    handedIn.showProposals(folders[2], {handedIn.script.madeUp(file, folders[2])});
    handedIn.model->sortRuns().reviewWaitingChanges();
    // One request after two calls: the first made none, and the second passed over a and b to
    // reach c.
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 1);
    EXPECT_EQ(handedIn.model->navigation().selection(), SidebarItem::folderPage(folders[2]));
    EXPECT_EQ(handedIn.model->sortRuns().reviewing(), folders[2]);
}

TEST(ShowWindow, CountsEveryRequestAndKeepsThePageWithoutOne)
{
    HandedIn handedIn;
    const SidebarItem before = handedIn.model->navigation().selection();
    QSignalSpy requests(&handedIn.model->navigation(), &Navigation::windowRequestsChanged);
    // A request without a page leaves the selection alone but still counts, since the window is to
    // come forward either way.
    handedIn.model->navigation().showWindow(std::nullopt);
    EXPECT_EQ(handedIn.model->navigation().selection(), before);
    handedIn.model->navigation().showWindow(SidebarItem::page(SidebarItem::Page::insights));
    EXPECT_EQ(handedIn.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::insights));
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 2);
    EXPECT_EQ(requests.size(), 2);
}

TEST(ShowSettings, CountsEveryRequestWithThePaneAskedFor)
{
    HandedIn handedIn;
    QSignalSpy requests(&handedIn.model->navigation(), &Navigation::settingsRequestsChanged);
    handedIn.model->navigation().showSettings(u"naming"_s);
    EXPECT_EQ(handedIn.model->navigation().settingsPane(), u"naming"_s);
    handedIn.model->navigation().showSettings(std::nullopt);
    // Unlike the window's page, the pane isn't kept: a request without one clears the "naming" of
    // the request before.
    EXPECT_EQ(handedIn.model->navigation().settingsPane(), std::nullopt);
    EXPECT_EQ(handedIn.model->navigation().settingsRequests(), 2);
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 0);
}

TEST(Receive, AnEmptyListDoesNothing)
{
    HandedIn handedIn;
    handedIn.model->sortRuns().receive({});
    EXPECT_TRUE(handedIn.model->watchedFolders().folders().isEmpty());
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 0);
    EXPECT_TRUE(handedIn.script.made.isEmpty());
}

// Each folder is watched once and shown; it is read only when it has no page yet; the window comes once, after all.
TEST(Receive, FoldersAreWatchedOnceShownAndReadWhenNew)
{
    struct Case
    {
        const char *what;
        QStringList watched;  // before
        QStringList withPage; // folders with a page state before
        QStringList handedIn;
        QStringList after; // watched after
        QStringList readAfresh;
    };
    const QList<Case> cases = {
        {"a watched folder with a page", {u"a"_s}, {u"a"_s}, {u"a"_s}, {u"a"_s}, {}},
        {"a watched folder without a page", {u"a"_s}, {}, {u"a"_s}, {u"a"_s}, {u"a"_s}},
        {"two new folders", {u"a"_s}, {u"a"_s}, {u"b"_s, u"c"_s}, {u"a"_s, u"b"_s, u"c"_s}, {u"b"_s, u"c"_s}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        HandedIn handedIn;
        const auto folders = [&](const QStringList &names) {
            QList<FileUrl> made;
            for (const QString &name : names)
                made.append(handedIn.folder(name));
            return made;
        };
        handedIn.model->watchedFolders().setFolders(folders(each.watched));
        for (const FileUrl &folder : folders(each.withPage))
            handedIn.showProposals(folder, {});
        // Notes the watched folders at each window request. Comparing it with a list of one
        // element proves two things at once: there was a single request, and it came after the
        // last folder had been added.
        QList<QList<FileUrl>> watchedAtRequest;
        QObject::connect(&handedIn.model->navigation(), &Navigation::windowRequestsChanged,
                         [&] { watchedAtRequest.append(handedIn.model->watchedFolders().folders()); });
        // A read starts with its folder marked as being read; a quick one may be over before receive() returns.
        QStringList reading;
        QObject::connect(&handedIn.model->folderPages(), &FolderPages::scansChanged, [&] {
            for (const FileUrl &folder : handedIn.model->watchedFolders().folders()) {
                // The signal can come several times during one read, so a folder already noted is
                // passed over and the list keeps the order in which the reads began.
                if (handedIn.model->folderPages().state(folder).scanning && !reading.contains(folder.fileName()))
                    reading.append(folder.fileName());
            }
        });

        handedIn.model->sortRuns().receive(folders(each.handedIn));
        EXPECT_EQ(handedIn.model->watchedFolders().folders(), folders(each.after));
        EXPECT_EQ(watchedAtRequest, QList<QList<FileUrl>>{folders(each.after)});
        // With several folders handed in, the page shown is the last one's.
        EXPECT_EQ(handedIn.model->navigation().selection(), SidebarItem::folderPage(folders(each.handedIn).last()));
        EXPECT_EQ(reading, each.readAfresh);
        EXPECT_TRUE(handedIn.script.made.isEmpty()); // nothing sorted at once
    }
}

TEST(Receive, FilesAloneAreSortedWithoutTheWindow)
{
    HandedIn handedIn;
    const FileUrl bill = handedIn.write(u"in/bill.txt"_s);
    // The spy is made before the run starts, so it can't miss the save. The save marks the end of
    // the run, after which the rest can be checked.
    QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);
    handedIn.model->sortRuns().receive({bill});
    ASSERT_TRUE(saved.wait(test::patience()));
    EXPECT_TRUE(HandedIn::wasSorted(bill));
    EXPECT_EQ(handedIn.model->historyKeeping().history().size(), 1);
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 0);
    EXPECT_TRUE(handedIn.model->watchedFolders().folders().isEmpty());
    EXPECT_EQ(handedIn.model->userMessage().message(), std::nullopt);
}

// The folders are taken up before anything is sorted; a URL that can't be examined is sorted as a file (and, being
// gone, passed over without a word).
TEST(Receive, FoldersComeFirstAndAnUnreadableUrlIsAFile)
{
    HandedIn handedIn;
    const FileUrl bill = handedIn.write(u"in/bill.txt"_s);
    const FileUrl folder = handedIn.folder(u"new"_s);
    const FileUrl unreadable = FileUrl::fromPath(handedIn.home.filePath(u"gone/never.txt"_s));
    // Starts with a marker so that an empty list has one meaning: the request came, and the engine
    // had answered nothing by then. Without a request the marker would still be there.
    QList<FileUrl> answeredAtRequest = {FileUrl::fromPath(u"/marker"_s)};
    QObject::connect(&handedIn.model->navigation(), &Navigation::windowRequestsChanged,
                     [&] { answeredAtRequest = handedIn.script.answered; });
    QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);

    handedIn.model->sortRuns().receive({bill, folder, unreadable});
    EXPECT_EQ(handedIn.model->watchedFolders().folders(), QList<FileUrl>{folder});
    EXPECT_TRUE(answeredAtRequest.isEmpty());
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 1);
    // The run's one save comes at its end.
    ASSERT_TRUE(saved.wait(test::patience()));
    // The engine is asked about the missing file as well, after the bill. Only the bill is moved,
    // so the history gets one entry, and the missing file leads to no message.
    EXPECT_EQ(handedIn.script.answered, (QList<FileUrl>{bill, unreadable}));
    EXPECT_TRUE(HandedIn::wasSorted(bill));
    EXPECT_EQ(handedIn.model->historyKeeping().history().size(), 1);
    EXPECT_EQ(handedIn.model->userMessage().message(), std::nullopt);
}

TEST(SortNow, NothingToChangeSortsNothingAndSavesNothing)
{
    struct Case
    {
        const char *what;
        QStringList files;
        bool unchanged;
    };
    const QList<Case> cases = {
        {"no files", {}, false},
        {"files whose proposals change nothing", {u"in/a.txt"_s, u"in/b.txt"_s}, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        HandedIn handedIn;
        QList<FileUrl> files;
        for (const QString &name : each.files) {
            files.append(handedIn.write(name));
            if (each.unchanged)
                handedIn.script.unchanged.insert(files.last());
        }
        QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);
        const SortRuns::SortedNow done = handedIn.sortNow(files);
        EXPECT_EQ(done.sorted, 0);
        EXPECT_TRUE(done.failed.isEmpty());
        // The engine answers for every file even when nothing is to change. It is the moves that
        // are missing, and with them the history entry, the save, the notice and the index
        // refresh.
        EXPECT_EQ(handedIn.script.answered, files);
        EXPECT_TRUE(handedIn.model->historyKeeping().history().isEmpty());
        EXPECT_EQ(handedIn.savesSoFar(saved), 0);
        EXPECT_TRUE(handedIn.island->shown.isEmpty());
        EXPECT_TRUE(handedIn.search->delays.isEmpty());
        for (const FileUrl &file : files)
            EXPECT_TRUE(QFile::exists(file.path()));
    }
}

// The second file's sharpened name can't be a file name: the other two are sorted in one batch and saved once, and
// the failure comes back to the caller; handed in, it reaches the message.
TEST(SortNow, AFailureInTheMiddleLeavesTheOthersSortedInOneBatch)
{
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "handed in" : "sorted at once");
        HandedIn handedIn;
        const FileUrl pageFolder = handedIn.folder(u"in"_s);
        // Gives the folder a page, because a folder without one isn't read again after a run.
        handedIn.showProposals(pageFolder, {});
        const QList<FileUrl> files = {handedIn.write(u"in/a.txt"_s), handedIn.write(u"in/b.txt"_s),
                                      handedIn.write(u"in/c.txt"_s)};
        handedIn.script.wantsLook.insert(files[1]);
        handedIn.script.sharpen = [](const Proposal &first) {
            Proposal broken = first;
            // The slash makes this a path and not a name, so the move of b.txt is refused after
            // the engine's second look.
            broken.newName = u"half/way.txt"_s;
            return broken;
        };
        QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);
        QSignalSpy scans(&handedIn.model->folderPages(), &FolderPages::scansChanged);

        QList<UndoReport::Failure> failed;
        if (handed) {
            QSignalSpy told(&handedIn.model->userMessage(), &UserMessage::messageChanged);
            handedIn.model->sortRuns().receive(files);
            // The message may already have come while receive() ran. QSignalSpy::wait() sees only
            // signals that come after its call, so the spy's list is checked first.
            ASSERT_TRUE(!told.isEmpty() || told.wait(test::patience()));
        } else {
            const SortRuns::SortedNow done = handedIn.sortNow(files);
            EXPECT_EQ(done.sorted, 2);
            failed = done.failed;
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed.first().first, files[1]);
        }
        EXPECT_EQ(handedIn.script.sharpened, QList<FileUrl>{files[1]});
        EXPECT_TRUE(HandedIn::wasSorted(files[0]));
        EXPECT_TRUE(QFile::exists(files[1].path()));
        EXPECT_TRUE(HandedIn::wasSorted(files[2]));
        const QList<HistoryEntry> &history = handedIn.model->historyKeeping().history();
        ASSERT_EQ(history.size(), 2);
        EXPECT_EQ(history[0].from, files[0]);
        EXPECT_EQ(history[1].from, files[2]);
        // The failed file in between doesn't split the run: a.txt and c.txt share a batch, so one
        // undo would take back both.
        EXPECT_EQ(history[0].batch, history[1].batch);
        EXPECT_EQ(handedIn.savesSoFar(saved), 1);
        ASSERT_EQ(handedIn.island->shown.size(), 1);
        EXPECT_EQ(handedIn.island->shown.first().size(), 2);
        // One refresh for the whole run, asked for with a delay of 2, and not one for each file.
        EXPECT_EQ(handedIn.search->delays, QList<qint64>{2});
        EXPECT_FALSE(scans.isEmpty()); // its page is read again
        // The same sentence is expected both ways: receive() puts it in the message, while after
        // sortNow() the caller gets it by giving the failures to notSorted().
        const QString told = u"“b.txt” wasn't moved: the name it was given can't be used for a file."_s;
        EXPECT_EQ(handed ? handedIn.model->userMessage().message() : UndoReport::notSorted(failed), told);
    }
}

// Many files sorted at once reach the history a batch at a time, each change adding at the end in the files' order;
// they make one batch, saved once, which one undo puts back whole.
TEST(SortNow, ManyFilesKeepTheirOrderInOneBatchThatIsUndoneWhole)
{
    constexpr int count = 200;
    HandedIn handedIn;
    QList<FileUrl> files;
    for (int n = 0; n < count; ++n)
        files.append(handedIn.write(u"in/f%1.txt"_s.arg(n)));
    HistoryKeeping &keeping = handedIn.model->historyKeeping();
    QList<qsizetype> historySizes;
    const QObject watching; // goes first, with its connection, before the model's last signals
    QObject::connect(&keeping, &HistoryKeeping::historyChanged, &watching,
                     [&] { historySizes.append(keeping.history().size()); });
    QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);

    const SortRuns::SortedNow done = handedIn.sortNow(files);

    EXPECT_EQ(done.sorted, count);
    EXPECT_TRUE(done.failed.isEmpty());
    // A reference to the live list and not a copy: the wait after the undo reads the `undone`
    // marks through it.
    const QList<HistoryEntry> &history = keeping.history();
    ASSERT_EQ(history.size(), count);
    for (int n = 0; n < count; ++n) {
        EXPECT_EQ(history[n].from, files[n]);
        EXPECT_EQ(history[n].to, HandedIn::sortedPlace(files[n]));
        EXPECT_EQ(history[n].batch, history[0].batch);
        EXPECT_TRUE(HandedIn::wasSorted(files[n]));
    }
    // The sizes noted at each change show how the history grew. Fewer than 200 notes mean that
    // several entries came at a time, and sizes that never fall, ending at 200, mean that nothing
    // was taken out on the way.
    ASSERT_FALSE(historySizes.isEmpty());
    EXPECT_LT(historySizes.size(), count) << "the history is changed a batch at a time, not per file";
    EXPECT_TRUE(std::is_sorted(historySizes.cbegin(), historySizes.cend()));
    EXPECT_EQ(historySizes.last(), count);
    EXPECT_EQ(handedIn.savesSoFar(saved), 1);
    ASSERT_EQ(handedIn.island->shown.size(), 1);
    EXPECT_EQ(handedIn.island->shown.first().size(), count);
    ASSERT_EQ(keeping.batches().size(), 1);
    EXPECT_EQ(keeping.batches().first().entries, history);

    handedIn.model->undoing().undo(keeping.batches().first());

    // undo() returns before all the files are back, so the test waits until each entry is marked
    // as undone before it looks at the disk.
    HandedIn::waitUntil([&] {
        return std::all_of(history.cbegin(), history.cend(), [](const HistoryEntry &entry) { return entry.undone; });
    });
    for (const FileUrl &file : std::as_const(files))
        EXPECT_TRUE(QFile::exists(file.path()));
    // Nothing is left in the place the files were sorted to, so they were moved back and not
    // copied.
    EXPECT_TRUE(QDir(files[0].parent().appending(u"Documents"_s).path()).isEmpty());
}

TEST(SortNow, AFileListedTwiceIsSortedOnce)
{
    HandedIn handedIn;
    const FileUrl bill = handedIn.write(u"in/bill.txt"_s);
    const SortRuns::SortedNow done = handedIn.sortNow({bill, bill});
    // The engine is asked about both mentions. The second finds its file already moved, which
    // counts neither as sorted nor as failed.
    EXPECT_EQ(handedIn.script.answered, (QList<FileUrl>{bill, bill}));
    EXPECT_EQ(done.sorted, 1);
    EXPECT_TRUE(done.failed.isEmpty());
    EXPECT_TRUE(HandedIn::wasSorted(bill));
    EXPECT_EQ(handedIn.model->historyKeeping().history().size(), 1);
    EXPECT_TRUE(handedIn.model->folderPages().states().isEmpty()); // a folder without a page is not read
}

// A move the journal can't record ends the run there: nothing moves, and the one failure is the caller's to show.
TEST(SortNow, AMoveTheJournalRefusesStopsTheRun)
{
    HandedIn handedIn;
    const QList<FileUrl> files = {handedIn.write(u"in/a.txt"_s), handedIn.write(u"in/b.txt"_s)};
    // Made after the files are written and before the run, so that the very first move already
    // meets a journal that can't record it.
    const test::RefusingJournal refusing(handedIn.home);
    const SortRuns::SortedNow done = handedIn.sortNow(files);
    EXPECT_EQ(done.sorted, 0);
    // Only a.txt is reported. The run ends there, so b.txt was not tried and isn't listed as a
    // failure.
    ASSERT_EQ(done.failed.size(), 1);
    EXPECT_EQ(done.failed.first().first, files[0]);
    EXPECT_TRUE(QFile::exists(files[0].path()));
    EXPECT_TRUE(QFile::exists(files[1].path()));
    EXPECT_TRUE(handedIn.model->historyKeeping().history().isEmpty());
    // A run that stops is told in other words than a single file that couldn't be moved. The
    // result can be dereferenced because one failure was asserted above.
    EXPECT_TRUE(UndoReport::notSorted(done.failed)->startsWith(u"Sorting stopped at “a.txt”"_s));
}

// After a run that moved files: the index refresh is owed while the computer is easy-going, and without the island
// no notice shows; the history is saved and the pages read again all the same.
TEST(SortNow, TheCloseFollowsPowerAndTheIsland)
{
    struct Case
    {
        const char *what;
        bool easyGoing;
        bool showsIsland;
    };
    const QList<Case> cases = {
        {"easy-going", true, true},
        {"without the island", false, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        HandedIn handedIn(each.easyGoing);
        // Set before the run, as the run's close is what the setting is to change.
        handedIn.model->preferences().setShowsIsland(each.showsIsland);
        const FileUrl pageFolder = handedIn.folder(u"in"_s);
        handedIn.showProposals(pageFolder, {});
        const FileUrl bill = handedIn.write(u"in/bill.txt"_s);
        QSignalSpy saved(handedIn.model->profile().history.get(), &HistoryStore::saved);
        QSignalSpy scans(&handedIn.model->folderPages(), &FolderPages::scansChanged);
        EXPECT_EQ(handedIn.sortNow({bill}).sorted, 1);
        // The two go together: on battery the refresh is noted as owed and none is asked for,
        // while otherwise one is asked for at once, with its delay of 2, and nothing is owed.
        EXPECT_EQ(handedIn.model->indexRefreshing().waitsForPower(), each.easyGoing);
        EXPECT_EQ(handedIn.search->delays, each.easyGoing ? QList<qint64>() : QList<qint64>{2});
        EXPECT_EQ(handedIn.island->shown.size(), each.showsIsland ? 1 : 0);
        EXPECT_EQ(handedIn.savesSoFar(saved), 1);
        EXPECT_FALSE(scans.isEmpty());
    }
}

// Occasions are asked for folder by folder; each name becomes one folder inside that folder's "Events", cleaned so
// that it can't reach anywhere else.
TEST(SortNow, OccasionsGoIntoTheirFoldersEvents)
{
    HandedIn handedIn;
    // The files of the two folders are mixed on purpose, so that grouping by folder can be told
    // from keeping the order given.
    const QList<FileUrl> files = {handedIn.write(u"one/a.jpg"_s), handedIn.write(u"two/b.jpg"_s),
                                  handedIn.write(u"one/c.jpg"_s)};
    // c.jpg gets no name, to show that a file without an occasion goes to its usual place even
    // when another file of its group has one.
    handedIn.occasions->names = {{u"a.jpg"_s, u"Lake Day"_s}, {u"b.jpg"_s, u"../../Escape"_s}};
    const SortRuns::SortedNow done = handedIn.sortNow(files);
    EXPECT_EQ(done.sorted, 3);
    // The groups come in the order in which their folders first appear, and the files in a group
    // keep theirs: a and c, then b.
    EXPECT_EQ(handedIn.occasions->asked, (QList<QList<FileUrl>>{{files[0], files[2]}, {files[1]}}));

    const QList<HistoryEntry> &history = handedIn.model->historyKeeping().history();
    ASSERT_EQ(history.size(), 3);
    const FileUrl lakeDay = files[0].parent().appending(u"Events"_s).appending(u"Lake Day"_s);
    EXPECT_EQ(history[0].to.parent(), lakeDay);
    const FileUrl twoEvents = files[1].parent().appending(u"Events"_s);
    // Two steps up from the file must be Events itself. A name that climbed with ".." or made
    // nested folders would fail here, and the test needn't say how the name was cleaned.
    EXPECT_EQ(history[1].to.parent().parent(), twoEvents);
    EXPECT_TRUE(QFile::exists(history[1].to.path()));
    EXPECT_EQ(history[2].to, HandedIn::sortedPlace(files[2]));
}

TEST(SortNow, AFolderSortsItsLooseFiles)
{
    HandedIn handedIn;
    const FileUrl folder = handedIn.folder(u"in"_s);
    const QList<FileUrl> files = {handedIn.write(u"in/a.txt"_s), handedIn.write(u"in/b.txt"_s)};
    EXPECT_EQ(test::await(handedIn.model->sortRuns().sortNow(folder)).sorted, 2);
    for (const FileUrl &file : files)
        EXPECT_TRUE(HandedIn::wasSorted(file));
    // A folder that doesn't exist sorts nothing, and the run still comes to its end.
    EXPECT_EQ(
        test::await(handedIn.model->sortRuns().sortNow(FileUrl::fromPath(handedIn.home.filePath(u"missing"_s)))).sorted,
        0);
}

// A model gone while the engine thinks: the run ends quietly when the answer comes.
TEST(SortNow, AModelGoneMidRunEndsItQuietly)
{
    HandedIn handedIn;
    const FileUrl bill = handedIn.write(u"in/bill.txt"_s);
    // Makes the engine keep back its answer from the first question on, so the run is still
    // waiting when receive() returns.
    handedIn.script.holdAfter = 0;
    handedIn.model->sortRuns().receive({bill});
    EXPECT_EQ(handedIn.script.answered, QList<FileUrl>{bill});
    // The model goes while the run is suspended. The script lives on in the fixture, so the engine
    // can still give its answer afterwards.
    handedIn.model.reset();
    handedIn.script.release();
    // Waits until the engine has been left, so that the resumed run has had its chance to touch
    // the file before the file is checked.
    handedIn.waitUntil([&] { return handedIn.script.inEngine == 0; });
    EXPECT_TRUE(QFile::exists(bill.path()));
}

TEST(OccasionFolder, IsOneFolderInsideEvents)
{
    const FileUrl folder = FileUrl::fromPath(u"/w/Pictures"_s);
    const FileUrl events = folder.appending(u"Events"_s);
    // A plain name, one that climbs, one that would nest and one with a colon. Each has to end up
    // as a direct child of Events, which the check of the parent proves for all four.
    for (const QString &name : {u"Lake Day"_s, u"../../etc"_s, u"a/b"_s, u"Trip: 2024"_s}) {
        SCOPED_TRACE(name.toStdString());
        const auto made = occasionFolder(folder, name);
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->parent(), events);
    }
    EXPECT_EQ(occasionFolder(folder, u"Lake Day"_s), events.appending(u"Lake Day"_s));
    // Names that are empty or blank, or that mean the folder itself or its parent, give no folder
    // at all, so the caller has to be ready for an empty result.
    for (const QString &name : {u""_s, u"."_s, u".."_s, u"  "_s})
        EXPECT_EQ(occasionFolder(folder, name), std::nullopt) << name.toStdString();
}

TEST(BrowserMenuReceive, HandsTheItemsToTheModel)
{
    HandedIn handedIn;
    const FileUrl folder = handedIn.folder(u"picked"_s);
    // The address ends in a slash, as does the item handed over below. The folder must still be
    // watched under its plain path, or the same folder could be listed twice.
    Browser browser(QUrl::fromLocalFile(folder.path() + u'/'), handedIn.model->profile().defaults);
    BrowserMenu::Actions::standard(handedIn.model->closerLooks(), handedIn.model->sortRuns(),
                                   handedIn.model->renameInPlace(), browser)
        .receive({QUrl::fromLocalFile(folder.path() + u'/')});
    EXPECT_EQ(handedIn.model->watchedFolders().folders(), QList<FileUrl>{folder});
    EXPECT_EQ(handedIn.model->navigation().windowRequests(), 1);
}
