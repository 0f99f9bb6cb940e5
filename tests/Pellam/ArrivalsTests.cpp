#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"
#include "IndexRefreshes.h"
#include "RefusingJournal.h"

#include "Async/FirstAnswer.h"
#include "Files/FileInspector.h"
#include "Files/FinderMarks.h"
#include "History/HistoryStore.h"
#include "Naming/SampleFiles.h"
#include "Platform/FirstSeen.h"
#include "Platform/UserDefaults.h"
#include "Reading/ContentCache.h"

#include "Support/Patience.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the test engine answers for a file, by its name; a file not named is renamed and sent to "Documents".
enum class Answer { move, unsure, unchanged, none };

// The engines' shared script: the answers, the files asked about, and proposals held back until release().
struct Desk
{
    QHash<QString, Answer> answers;
    Answer otherwise = Answer::move;
    QList<FileUrl> asked;
    QList<FileUrl> read; // first answers of page reads
    // Proposals after this many wait for release(); -1 holds none.
    int holdAfter = -1;
    QList<std::shared_ptr<FirstAnswer<bool>>> gates;

    void release()
    {
        holdAfter = -1;
        for (const auto &gate : std::as_const(gates))
            gate->give(true);
        gates.clear();
    }
    Proposal madeUp(const FileUrl &file, const FileUrl &folder) const
    {
        const Answer answer = answers.value(file.fileName(), otherwise);
        if (answer == Answer::unchanged)
            return Proposal(file, file.fileName(), std::nullopt, FileCategory::other, {}, Proposal::Source::unchanged,
                            std::nullopt);
        Proposal proposal(file, u"Named "_s + file.fileName(), folder.appending(u"Documents"_s), FileCategory::invoice,
                          {}, Proposal::Source::basicRules, std::nullopt);
        proposal.sure = answer != Answer::unsure;
        return proposal;
    }
};

class DeskEngine final : public NamingEngine
{
public:
    explicit DeskEngine(Desk *desk) : m_desk(desk) {}

    QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, double, CancelToken) const override
    {
        m_desk->read.append(file);
        co_return m_desk->madeUp(file, folder);
    }
    Proposal duplicate(const FileUrl &file, const FileUrl &, const FileUrl &folder) const override
    {
        return m_desk->madeUp(file, folder);
    }
    QList<FileUrl> readingOrder(const QList<FileUrl> &files) const override { return files; }
    QCoro::Task<Proposal> sharpened(Proposal first, FileUrl, double) const override { co_return first; }
    QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl, bool, double) const override { co_return waiting; }
    QCoro::Task<std::optional<Proposal>> proposal(FileUrl file, FileUrl folder, double) const override
    {
        Desk *desk = m_desk;
        desk->asked.append(file);
        if (desk->holdAfter >= 0 && desk->asked.size() > desk->holdAfter) {
            auto gate = std::make_shared<FirstAnswer<bool>>();
            desk->gates.append(gate);
            co_await gate->wait();
        }
        if (desk->answers.value(file.fileName(), desk->otherwise) == Answer::none)
            co_return std::nullopt;
        co_return desk->madeUp(file, folder);
    }

private:
    Desk *m_desk;
};

// Hands out the folder the test chose, or nothing.
class ChosenFolder final : public FolderChooser
{
public:
    // A copy: the task would move out of a member it returns.
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override { co_return std::optional<FileUrl>(chosen); }
    std::optional<FileUrl> chosen;
};

struct Settings
{
    bool automatic = true;
    PellamSettings::Timing timing = PellamSettings::Timing::arrival;
};

// A model over a test profile with one watched folder, "Downloads", auto-sort switched on an hour ago (so every file
// written by the test is an arrival), the test engine, the island that records and a clock the test moves.
struct ArrivalsDesk
{
    explicit ArrivalsDesk(Settings chosen = {}, bool realEngine = false)
    {
        UserDefaults defaults(home.filePath(u"Quillory.conf"_s));
        PellamSettings settings;
        settings.automatic = chosen.automatic;
        settings.timing = chosen.timing;
        defaults.set(u"settings"_s, QJsonDocument(json::Coder<PellamSettings>::encode(settings).toObject()).toJson());
        defaults.set(u"chosenSettings"_s, QStringList{u"automatic"_s, u"timing"_s});
        const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-3600);
        if (chosen.automatic)
            defaults.set(u"automaticSince"_s, since);
        defaults.set(u"folders"_s, QStringList{folder.path()});
        QDir().mkpath(folder.path());

        auto services = AppModel::Services::test(home.path());
        if (!realEngine)
            services.engine = [this](const PellamSettings &, const Lessons &) {
                return std::make_shared<DeskEngine>(&desk);
            };
        services.pause = clock.pause();
        // The housekeeping's clock stands at the moment auto-sort was switched on: no scheduled sort is due.
        services.now = [since] { return since; };
        services.island = island;
        services.chooser = chooser;
        services.search = search;
        services.watchesAtStart = false; // the test reports the folder's changes
        model = std::make_unique<AppModel>(std::move(services));
        // What the start asked for is not the test's: its run over the empty folder ends first, with its look for
        // unfinished downloads.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        search->delays.clear();
    }
    ~ArrivalsDesk()
    {
        desk.release();
        model.reset();
    }

    FileUrl write(const QString &name, const FileUrl &in = {}) const
    {
        return write(name, "Invoice 117 from the garden shop, " + name.toUtf8() + ".\n", in);
    }
    FileUrl write(const QString &name, const QByteArray &bytes, const FileUrl &in = {}) const
    {
        QFile file((in.isEmpty() ? folder : in).path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
        file.close();
        // Written a minute ago: a file written just now is taken for one still being written.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        return FileUrl::fromPath(file.fileName());
    }
    // A file written just now, which a listing takes for a download still being written.
    void writeUnfinished(const QString &name) const
    {
        QFile file(folder.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a film");
    }
    QList<FileUrl> writeMany(const QString &stem, int count) const
    {
        QList<FileUrl> made;
        for (int n = 0; n < count; ++n)
            made.append(write(u"%1 %2.txt"_s.arg(stem).arg(n)));
        return made;
    }
    // Many names for one small file, made quickly: each is an arrival of its own to the model.
    QList<FileUrl> linkMany(const QString &stem, int count) const
    {
        const QByteArray source = QFile::encodeName(write(u"source.txt"_s, FileUrl::fromPath(home.path())).path());
        QList<FileUrl> made;
        for (int n = 0; n < count; ++n) {
            made.append(folder.appending(u"%1 %2.txt"_s.arg(stem).arg(n)));
            EXPECT_EQ(::link(source.constData(), made.last().nativePath().constData()), 0);
        }
        return made;
    }
    FileUrl sortedPlace(const FileUrl &file) const
    {
        return folder.appending(u"Documents"_s).appending(u"Named "_s + file.fileName());
    }
    bool wasMoved(const FileUrl &file) const
    {
        return !QFile::exists(file.path()) && QFile::exists(sortedPlace(file).path());
    }
    bool stayed(const FileUrl &file) const
    {
        return QFile::exists(file.path()) && !QFile::exists(sortedPlace(file).path());
    }
    // The page's state as the last full listing left it: more than 5000 files makes the folder big.
    void readPage(int listed, bool sorting = false)
    {
        FolderState state;
        state.listedCount = listed;
        state.sorting = sorting;
        model->folderPages().setStates({{folder, state}});
    }
    void setSorting(bool sorting)
    {
        auto states = model->folderPages().states();
        states[folder].sorting = sorting;
        model->folderPages().setStates(states);
    }
    // Runs the arrivals of the folder and waits until the run and any run queued behind it have ended.
    void run(const std::optional<QSet<FileUrl>> &changed = std::nullopt)
    {
        model->arrivals().pellamArrivals(folder, changed);
        waitForRuns();
    }
    void waitForRuns() const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
    }
    void waitForAsked(qsizetype count) const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return desk.asked.size() >= count; }, test::patience()));
    }
    void setAutomatic(bool on)
    {
        PellamSettings settings = model->preferences().settings();
        settings.automatic = on;
        model->preferences().setSettings(settings);
    }

    test::TempFolder home;
    const FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    Desk desk;
    test::FakeClock clock;
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
    std::shared_ptr<ChosenFolder> chooser = std::make_shared<ChosenFolder>();
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    std::unique_ptr<AppModel> model;
};

// A small screenshot of an empty window.
QByteArray screen()
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return test::samples::encoded(picture, "PNG");
}

QSet<FileUrl> setOf(const QList<FileUrl> &files)
{
    return {files.cbegin(), files.cend()};
}

} // namespace

// Reports are gathered until the folder has been quiet for two seconds; then one action takes all of them, or the
// whole folder once any report could not name its files.
TEST(FolderChanges, ABurstOfReportsBecomesOneActionWithTheirUnion)
{
    struct Case
    {
        const char *name;
        QList<std::optional<int>> reports; // the index of the file reported, or none for the whole folder
        QList<int> moved;
    };
    const QList<Case> cases = {
        {"ten file reports", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"one whole-folder report among them", {0, std::nullopt, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        ArrivalsDesk arrivals;
        arrivals.readPage(6000); // a big folder: a run looks only at the files reported
        const QList<FileUrl> files = arrivals.writeMany(u"bill"_s, 11);
        for (const auto &report : each.reports)
            arrivals.model->arrivals().folderChanged(
                {arrivals.folder, report ? std::optional(QSet<FileUrl>{files[*report]}) : std::nullopt});
        EXPECT_EQ(arrivals.clock.waitsBesideHousekeeping(), QList<qint64>(each.reports.size(), 2000));
        EXPECT_TRUE(arrivals.search->folders.isEmpty());
        EXPECT_FALSE(arrivals.model->arrivals().sortingArrivals(arrivals.folder));

        arrivals.clock.tick();
        EXPECT_EQ(arrivals.search->folders, (QList<std::pair<FileUrl, qint64>>{{arrivals.folder, 15}}));
        arrivals.waitForRuns();
        for (int n = 0; n < files.size(); ++n)
            EXPECT_EQ(arrivals.wasMoved(files[n]), each.moved.contains(n)) << n;
    }
}

TEST(FolderChanges, ActsOnlyOnceTheSortOfTheFolderHasEnded)
{
    ArrivalsDesk arrivals;
    arrivals.readPage(10, true);
    const FileUrl bill = arrivals.write(u"bill.txt"_s);
    arrivals.model->arrivals().folderChanged({arrivals.folder, QSet<FileUrl>{bill}});
    arrivals.clock.tick();
    EXPECT_EQ(arrivals.clock.waitsBesideHousekeeping(), (QList<qint64>{2000, 1000}));
    // A report while held waits its own two quiet seconds again.
    arrivals.model->arrivals().folderChanged({arrivals.folder, std::nullopt});
    arrivals.clock.tick();
    arrivals.clock.tick();
    EXPECT_EQ(arrivals.clock.waitsBesideHousekeeping(), (QList<qint64>{2000, 1000, 2000, 1000, 1000}));
    EXPECT_TRUE(arrivals.search->folders.isEmpty());
    EXPECT_TRUE(arrivals.desk.asked.isEmpty());

    arrivals.setSorting(false);
    arrivals.clock.tick();
    EXPECT_EQ(arrivals.search->folders, (QList<std::pair<FileUrl, qint64>>{{arrivals.folder, 15}}));
    arrivals.waitForRuns();
    EXPECT_TRUE(arrivals.wasMoved(bill));
    EXPECT_EQ(arrivals.clock.waitsBesideHousekeeping().size(), 5);
}

// Without auto-sort as files arrive a change still refreshes the index and reads the page again, but sorts nothing.
TEST(FolderChanges, WithoutAutoSortAsFilesArriveOnlyTheIndexAndThePageFollow)
{
    const QList<Settings> cases = {{false, PellamSettings::Timing::arrival},
                                   {true, PellamSettings::Timing::hourly},
                                   {true, PellamSettings::Timing::evening}};
    for (const Settings &chosen : cases) {
        SCOPED_TRACE(chosen.timing.rawValue().toStdString() + (chosen.automatic ? " on" : " off"));
        ArrivalsDesk arrivals(chosen);
        arrivals.readPage(10);
        const FileUrl bill = arrivals.write(u"bill.txt"_s);
        QSignalSpy runs(&arrivals.model->arrivals(), &Arrivals::arrivalRunsChanged);
        arrivals.model->arrivals().folderChanged({arrivals.folder, QSet<FileUrl>{bill}});
        arrivals.clock.tick();
        EXPECT_EQ(arrivals.search->folders, (QList<std::pair<FileUrl, qint64>>{{arrivals.folder, 15}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals.desk.read.contains(bill); }, test::patience()));
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_TRUE(arrivals.desk.asked.isEmpty());
        EXPECT_TRUE(arrivals.stayed(bill));
    }
}

TEST(FolderChanges, AddingWatchingAndRemovingFolders)
{
    ArrivalsDesk arrivals(Settings{false, PellamSettings::Timing::arrival});
    AppModel &model = *arrivals.model;
    const FileUrl inbox = FileUrl::fromPath(arrivals.home.filePath(u"Inbox"_s));
    const FileUrl scans = FileUrl::fromPath(arrivals.home.filePath(u"Scans"_s));
    QDir().mkpath(inbox.path());
    QDir().mkpath(scans.path());
    arrivals.write(u"letter.txt"_s, inbox);

    // Cancelling the chooser does nothing.
    model.watchedFolders().addFolder();
    EXPECT_EQ(model.watchedFolders().folders(), QList<FileUrl>{arrivals.folder});
    // A chosen folder is watched once, shown and read afresh every time it is chosen.
    arrivals.chooser->chosen = inbox;
    for (int time = 1; time <= 2; ++time) {
        model.watchedFolders().addFolder();
        EXPECT_EQ(model.watchedFolders().folders(), (QList<FileUrl>{arrivals.folder, inbox}));
        EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(inbox));
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals.desk.read.size() == time; }, test::patience()));
    }
    // A known place is watched and read without being shown, and only once.
    QSignalSpy scanned(&model.folderPages(), &FolderPages::scansChanged);
    model.watchedFolders().watch(scans);
    model.watchedFolders().watch(scans);
    EXPECT_EQ(model.watchedFolders().folders(), (QList<FileUrl>{arrivals.folder, inbox, scans}));
    EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(inbox));
    EXPECT_EQ(scanned.size(), 1);

    // Removing the folder shown shows the first one left, and nothing waiting for it acts any more.
    model.arrivals().folderChanged({inbox, std::nullopt});
    model.watchedFolders().removeFolder(inbox);
    arrivals.clock.tick();
    EXPECT_TRUE(arrivals.search->folders.isEmpty());
    EXPECT_EQ(model.watchedFolders().folders(), (QList<FileUrl>{arrivals.folder, scans}));
    EXPECT_FALSE(model.folderPages().states().contains(inbox));
    EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(arrivals.folder));
    EXPECT_EQ(arrivals.home.path() + u"/Downloads"_s, model.profile().defaults->strings(u"folders"_s)->first());
    // A report still on its way for a removed folder is passed over.
    model.arrivals().folderChanged({inbox, std::nullopt});
    EXPECT_EQ(arrivals.clock.waitsBesideHousekeeping().size(), 1);
    // A page not shown leaves the page as it is; the last folder gone leaves the history.
    model.watchedFolders().removeFolder(scans);
    EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(arrivals.folder));
    model.watchedFolders().removeFolder(arrivals.folder);
    EXPECT_EQ(model.navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    EXPECT_TRUE(model.watchedFolders().folders().isEmpty());
}

// Only sure proposals that change something move; every file looked at stays off later runs, and files the
// application placed, the user put back or left out are never taken.
TEST(ArrivalsRuns, SureArrivalsMoveAndTheRestStayForTheUser)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    const FileUrl bill = arrivals.write(u"bill.txt"_s);
    const FileUrl unsure = arrivals.write(u"unsure.txt"_s);
    const FileUrl kept = arrivals.write(u"kept.txt"_s);
    const FileUrl unread = arrivals.write(u"unread.txt"_s);
    const FileUrl putBack = arrivals.write(u"put back.txt"_s);
    const FileUrl placed = arrivals.write(u"placed.txt"_s);
    const FileUrl ignored = arrivals.write(u"ignored.txt"_s);
    arrivals.desk.answers = {
        {u"unsure.txt"_s, Answer::unsure}, {u"kept.txt"_s, Answer::unchanged}, {u"unread.txt"_s, Answer::none}};
    HistoryEntry undone{QUuid::createUuid(), QUuid::createUuid(), QDateTime::currentDateTimeUtc(), putBack,
                        arrivals.sortedPlace(putBack)};
    undone.undone = true;
    const HistoryEntry earlier{QUuid::createUuid(), QUuid::createUuid(), QDateTime::currentDateTimeUtc(),
                               FileUrl::fromPath(u"/elsewhere/placed.txt"_s), placed};
    model.historyKeeping().setHistory({undone, earlier});
    model.sortingMarks().setIgnored({ignored.path()});
    QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);

    arrivals.run();
    EXPECT_EQ(setOf(arrivals.desk.asked), (QSet<FileUrl>{bill, unsure, kept, unread}));
    EXPECT_TRUE(arrivals.wasMoved(bill));
    for (const FileUrl &file : {unsure, kept, unread, putBack, placed, ignored})
        EXPECT_TRUE(arrivals.stayed(file)) << file.fileName().toStdString();
    EXPECT_EQ(model.arrivals().handledArrivals(), (QSet<FileUrl>{bill, unsure, kept, unread}));
    ASSERT_EQ(model.historyKeeping().history().size(), 3);
    const HistoryEntry &entry = model.historyKeeping().history().last();
    EXPECT_EQ(entry.from, bill);
    EXPECT_EQ(entry.to, arrivals.sortedPlace(bill));
    EXPECT_EQ(arrivals.island->workingOn, (QList<int>{4, 0}));
    ASSERT_EQ(arrivals.island->shown.size(), 1);
    EXPECT_EQ(arrivals.island->shown.first(), (QList<Island::Sorted>{{entry, FileCategory::invoice}}));
    ASSERT_TRUE(saved.wait(test::patience()));
    EXPECT_EQ(saved.first().first().value<QList<HistoryEntry>>(), model.historyKeeping().history());

    // A second run takes nothing again.
    arrivals.desk.asked.clear();
    arrivals.run();
    EXPECT_TRUE(arrivals.desk.asked.isEmpty());
    EXPECT_EQ(arrivals.island->workingOn.size(), 2);
}

// A page that shows a sort's outcome counts the files auto-sort files afterwards, each on its card.
TEST(ArrivalsRuns, ThePageOfASortCountsWhatWasFiledSince)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    const FileUrl earlier = arrivals.folder.appending(u"earlier.txt"_s);
    FolderState state;
    state.sorted = {{arrivals.sortedPlace(earlier), earlier, u"Documents"_s}};
    model.folderPages().setStates({{arrivals.folder, state}});
    const FileUrl bill = arrivals.write(u"bill.txt"_s);

    arrivals.run();

    ASSERT_TRUE(arrivals.wasMoved(bill));
    EXPECT_EQ(model.folderPages().state(arrivals.folder).sorted,
              (QList<SortedFile>{state.sorted[0], {arrivals.sortedPlace(bill), bill, u"Documents"_s}}));
}

TEST(ArrivalsRuns, NothingSortedSavesAndShowsNothing)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    const FileUrl unsure = arrivals.write(u"unsure.txt"_s);
    arrivals.desk.answers = {{u"unsure.txt"_s, Answer::unsure}};
    QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);
    QSignalSpy history(&model.historyKeeping(), &HistoryKeeping::historyChanged);
    arrivals.run();
    EXPECT_EQ(arrivals.desk.asked, QList<FileUrl>{unsure});
    EXPECT_TRUE(arrivals.stayed(unsure));
    EXPECT_TRUE(arrivals.island->shown.isEmpty());
    EXPECT_EQ(arrivals.island->workingOn, (QList<int>{1, 0}));
    EXPECT_TRUE(history.isEmpty());
    // Nothing can be waiting to save: the run has ended and no save was asked for.
    EXPECT_FALSE(saved.wait(50));
}

// A run asked for without auto-sort, or for a folder no longer watched, does nothing and queues nothing.
TEST(ArrivalsRuns, NoRunWithoutAutoSortOrForAFolderNotWatched)
{
    ArrivalsDesk off(Settings{false, PellamSettings::Timing::arrival});
    off.write(u"bill.txt"_s);
    off.model->arrivals().pellamArrivals(off.folder, std::nullopt);
    EXPECT_FALSE(off.model->arrivals().sortingArrivals(off.folder));
    EXPECT_TRUE(off.model->arrivals().arrivalsAgain().isEmpty());

    ArrivalsDesk removed;
    removed.write(u"bill.txt"_s);
    removed.model->watchedFolders().removeFolder(removed.folder);
    removed.model->arrivals().pellamArrivals(removed.folder, std::nullopt);
    EXPECT_FALSE(removed.model->arrivals().sortingArrivals(removed.folder));
    EXPECT_TRUE(removed.model->arrivals().arrivalsAgain().isEmpty());
}

// Requests while a run is under way, or while the user sorts the folder, start exactly one more run afterwards,
// over the whole folder.
TEST(ArrivalsRuns, RequestsDuringARunOrASortQueueOneMoreRun)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    arrivals.readPage(6000);
    const FileUrl first = arrivals.write(u"first.txt"_s);
    arrivals.desk.holdAfter = 0;
    model.arrivals().pellamArrivals(arrivals.folder, QSet<FileUrl>{first});
    arrivals.waitForAsked(1);
    const FileUrl second = arrivals.write(u"second.txt"_s);
    model.arrivals().pellamArrivals(arrivals.folder, QSet<FileUrl>{second});
    model.arrivals().pellamArrivals(arrivals.folder, QSet<FileUrl>{second});
    EXPECT_EQ(model.arrivals().arrivalsAgain(), QSet<FileUrl>{arrivals.folder});
    QSignalSpy runs(&model.arrivals(), &Arrivals::arrivalRunsChanged);
    arrivals.desk.release();
    arrivals.waitForRuns();
    EXPECT_EQ(arrivals.desk.asked, (QList<FileUrl>{first, second}));
    EXPECT_TRUE(arrivals.wasMoved(first) && arrivals.wasMoved(second));
    EXPECT_TRUE(model.arrivals().arrivalsAgain().isEmpty());

    // During the user's sort the request waits; the sort's end starts it.
    const FileUrl third = arrivals.write(u"third.txt"_s);
    arrivals.setSorting(true);
    model.arrivals().pellamArrivals(arrivals.folder, QSet<FileUrl>{third});
    EXPECT_FALSE(model.arrivals().sortingArrivals(arrivals.folder));
    EXPECT_EQ(model.arrivals().arrivalsAgain(), QSet<FileUrl>{arrivals.folder});
    arrivals.setSorting(false);
    EXPECT_TRUE(model.arrivals().startQueuedArrivals(arrivals.folder));
    EXPECT_FALSE(model.arrivals().startQueuedArrivals(arrivals.folder));
    arrivals.waitForRuns();
    EXPECT_TRUE(arrivals.wasMoved(third));
}

// A sort the user starts meanwhile ends the run after the file in hand, which is left for the next run.
TEST(ArrivalsRuns, AManualSortEndsTheRunAfterTheFileInHand)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    arrivals.readPage(10);
    const QList<FileUrl> files = arrivals.writeMany(u"bill"_s, 3);
    arrivals.desk.holdAfter = 1;
    model.arrivals().pellamArrivals(arrivals.folder, std::nullopt);
    arrivals.waitForAsked(2);
    const FileUrl done = arrivals.desk.asked[0];
    const FileUrl inHand = arrivals.desk.asked[1];
    arrivals.setSorting(true);
    arrivals.desk.release();
    arrivals.waitForRuns();
    EXPECT_TRUE(arrivals.wasMoved(done));
    EXPECT_TRUE(arrivals.stayed(inHand));
    EXPECT_EQ(arrivals.desk.asked.size(), 2);
    EXPECT_FALSE(model.arrivals().handledArrivals().contains(inHand));
    EXPECT_EQ(model.arrivals().arrivalsAgain(), QSet<FileUrl>{arrivals.folder});

    arrivals.setSorting(false);
    arrivals.desk.asked.clear();
    model.arrivals().startQueuedArrivals(arrivals.folder);
    arrivals.waitForRuns();
    EXPECT_EQ(setOf(arrivals.desk.asked), setOf(files) - QSet<FileUrl>{done});
    for (const FileUrl &file : files)
        EXPECT_TRUE(arrivals.wasMoved(file));
}

// Switching auto-sort off during a run, or off and on again, stops the moves from the file in hand on.
TEST(ArrivalsRuns, SwitchingAutoSortDuringARunStopsTheMoves)
{
    for (const bool onAgain : {false, true}) {
        SCOPED_TRACE(onAgain ? "off and on" : "off");
        ArrivalsDesk arrivals;
        const QList<FileUrl> files = arrivals.writeMany(u"bill"_s, 2);
        arrivals.desk.holdAfter = 0;
        arrivals.model->arrivals().pellamArrivals(arrivals.folder, std::nullopt);
        arrivals.waitForAsked(1);
        arrivals.setAutomatic(false);
        if (onAgain)
            arrivals.setAutomatic(true);
        arrivals.desk.release();
        arrivals.waitForRuns();
        EXPECT_EQ(arrivals.desk.asked.size(), 2);
        for (const FileUrl &file : files)
            EXPECT_TRUE(arrivals.stayed(file));
        EXPECT_EQ(arrivals.model->arrivals().handledArrivals(), setOf(files));
        EXPECT_TRUE(arrivals.model->historyKeeping().history().isEmpty());
    }
}

// A failed move is told and the run goes on, the file handled; a move the journal can't record is told and ends the
// run, the files after it left for a later run.
TEST(ArrivalsRuns, AFailedMoveIsToldAndOnlyTheJournalsRefusalEndsTheRun)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the journal refuses" : "the move fails");
        ArrivalsDesk arrivals;
        AppModel &model = *arrivals.model;
        const QList<FileUrl> files = arrivals.writeMany(u"bill"_s, 2);
        // A file where the folder the moves go to should be, left out so that it is no arrival itself.
        const FileUrl taken = arrivals.write(u"Documents"_s);
        model.sortingMarks().setIgnored({taken.path()});
        std::optional<test::RefusingJournal> refusing;
        if (refused)
            refusing.emplace(arrivals.home);
        arrivals.run();
        EXPECT_EQ(arrivals.desk.asked.size(), refused ? 1 : 2);
        EXPECT_EQ(model.arrivals().handledArrivals(), refused ? QSet<FileUrl>{arrivals.desk.asked[0]} : setOf(files));
        EXPECT_TRUE(model.historyKeeping().history().isEmpty());
        EXPECT_TRUE(arrivals.island->shown.isEmpty());
        for (const FileUrl &file : files)
            EXPECT_TRUE(QFile::exists(file.path()));
        EXPECT_EQ(model.userMessage().text().startsWith(u"Sorting stopped at "_s), refused)
            << model.userMessage().text().toStdString();
        EXPECT_FALSE(model.userMessage().text().isEmpty());
    }
}

// A file gone while it was named is passed over without a word and not handled: should it come back, a later run
// takes it.
TEST(ArrivalsRuns, AFileGoneBeforeItsTurnIsNotHandled)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    const FileUrl bill = arrivals.write(u"bill.txt"_s);
    arrivals.desk.holdAfter = 0;
    model.arrivals().pellamArrivals(arrivals.folder, std::nullopt);
    arrivals.waitForAsked(1);
    ASSERT_TRUE(QFile::remove(bill.path()));
    arrivals.desk.release();
    arrivals.waitForRuns();
    EXPECT_TRUE(model.arrivals().handledArrivals().isEmpty());
    EXPECT_TRUE(model.historyKeeping().history().isEmpty());
    EXPECT_EQ(model.userMessage().message(), std::nullopt);

    arrivals.write(u"bill.txt"_s);
    arrivals.desk.asked.clear();
    arrivals.run();
    EXPECT_EQ(arrivals.desk.asked, QList<FileUrl>{bill});
    EXPECT_TRUE(arrivals.wasMoved(bill));
}

// Removing the folder during its run ends the run after the file in hand, and nothing follows it.
TEST(ArrivalsRuns, RemovingTheFolderEndsItsRun)
{
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    const QList<FileUrl> files = arrivals.writeMany(u"bill"_s, 3);
    arrivals.writeUnfinished(u"film.mkv"_s); // an unfinished download would otherwise bring the folder back
    arrivals.desk.holdAfter = 1;
    QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);
    model.arrivals().pellamArrivals(arrivals.folder, std::nullopt);
    arrivals.waitForAsked(2);
    const FileUrl done = arrivals.desk.asked[0];
    model.arrivals().pellamArrivals(arrivals.folder, std::nullopt);
    model.watchedFolders().removeFolder(arrivals.folder);
    EXPECT_TRUE(model.arrivals().arrivalsAgain().isEmpty());
    arrivals.desk.release();
    ASSERT_TRUE(saved.wait(test::patience())); // the file moved before the folder went stays in the saved history
    EXPECT_EQ(saved.first().first().value<QList<HistoryEntry>>(), model.historyKeeping().history());
    EXPECT_EQ(model.historyKeeping().history().size(), 1);
    EXPECT_EQ(arrivals.desk.asked.size(), 2);
    EXPECT_TRUE(arrivals.wasMoved(done));
    for (const FileUrl &file : files) {
        if (file != done)
            EXPECT_TRUE(arrivals.stayed(file));
    }
    EXPECT_TRUE(arrivals.clock.waitsBesideHousekeeping().isEmpty());
}

// While a download is unfinished the folder is looked at again after each run, by way of its quiet wait; with a
// scheduled timing that wait ends in no run.
TEST(ArrivalsRuns, AnUnfinishedDownloadBringsTheFolderBack)
{
    for (const PellamSettings::Timing timing : {PellamSettings::Timing::arrival, PellamSettings::Timing::hourly}) {
        SCOPED_TRACE(timing.rawValue().toStdString());
        ArrivalsDesk arrivals(Settings{true, timing});
        arrivals.writeUnfinished(u"film.mkv"_s);
        QSignalSpy runs(&arrivals.model->arrivals(), &Arrivals::arrivalRunsChanged);
        arrivals.run();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !arrivals.clock.waitsBesideHousekeeping().isEmpty(); }, test::patience()));
        const int first = int(runs.size());
        arrivals.clock.tick();
        EXPECT_EQ(arrivals.search->folders, (QList<std::pair<FileUrl, qint64>>{{arrivals.folder, 15}}));
        arrivals.waitForRuns();
        EXPECT_EQ(runs.size() > first, timing == PellamSettings::Timing::arrival);
    }
}

// A batch of more than 10000 new files is left to the user with a message, and none of it is taken again; 10000 are
// taken. Only a big folder's reports name that many files at once.
TEST(ArrivalsRuns, MoreThanTenThousandAtOnceAreLeftToTheUser)
{
    QLocale::setDefault(QLocale(u"en_US"_s));
    ArrivalsDesk arrivals;
    AppModel &model = *arrivals.model;
    arrivals.readPage(20000);
    arrivals.desk.otherwise = Answer::unchanged;
    const QList<FileUrl> files = arrivals.linkMany(u"scan"_s, Arrivals::mostArrivalsAtOnce + 1);
    arrivals.run(setOf(files));
    EXPECT_EQ(model.userMessage().message(),
              u"10,001 files arrived in “Downloads” at once. Auto-sort leaves a batch this big for "
              u"you: open the folder to sort it."_s);
    EXPECT_TRUE(arrivals.desk.asked.isEmpty());
    EXPECT_TRUE(arrivals.island->workingOn.isEmpty());
    EXPECT_EQ(model.arrivals().handledArrivals(), setOf(files));
    arrivals.run(setOf(files));
    EXPECT_TRUE(arrivals.desk.asked.isEmpty());

    // As if the application had started again, with one file fewer.
    model.userMessage().setMessage(std::nullopt);
    model.arrivals().setHandledArrivals({});
    const QSet<FileUrl> fewer = setOf(files.mid(1));
    arrivals.run(fewer);
    EXPECT_EQ(model.userMessage().message(), std::nullopt);
    EXPECT_EQ(setOf(arrivals.desk.asked), fewer);
    EXPECT_EQ(arrivals.island->workingOn, (QList<int>{Arrivals::mostArrivalsAtOnce, 0}));
    EXPECT_EQ(model.arrivals().handledArrivals(), fewer);
    QLocale::setDefault(QLocale::c());
}

// The real watcher, engine and organizer: files dropped into a watched folder after auto-sort was switched on move by
// themselves and are recorded; a file that was there before stays where it is however it is changed.
TEST(ArrivalsEndToEnd, FilesDroppedIntoAWatchedFolderSortThemselves)
{
    // Pictures are read in this process: the reader tool is not built beside the tests.
    const test::ScopedVariable inProcess("QUILLORY_IN_PROCESS", QByteArray("1"));
    ContentCache::shared().use(std::nullopt);
    ArrivalsDesk arrivals(Settings{false, PellamSettings::Timing::arrival}, true);
    AppModel &model = *arrivals.model;
    const FileUrl old = arrivals.write(u"notes.txt"_s);
    // Watching starts by noting the files there as seen.
    model.watchedFolders().setFolders({arrivals.folder});
    const auto seen = [](const FileUrl &file) {
        const auto status = FileSystem::real().status(file, Links::dontFollow);
        return status ? FirstSeen::shared().firstSeen(file, *status) : std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(old).has_value(); }, test::patience()));
    const QDateTime oldAdded = *FileInspector::dateAdded(old);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > oldAdded; }, test::patience()));
    arrivals.setAutomatic(true);
    // The file system's clock runs a little behind the wall clock: files dropped from here on come after the switch.
    const QDateTime since = *model.sortingMarks().automaticSince();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const FileUrl probe = FileUrl::fromPath(arrivals.home.write(u"probe"_s, "now"));
            return *FileInspector::dateAdded(probe) > since;
        },
        test::patience()));

    const FileUrl invoice = arrivals.write(u"scan0042.pdf"_s, test::samples::invoice());
    const FileUrl screenshot = arrivals.write(u"Screenshot from 2024-03-12 10-15-00.png"_s, screen());
    const QString photoPath = arrivals.folder.path() + u"/IMG_0042.JPG"_s;
    test::samples::writePhoto(photoPath, QDateTime(QDate(2024, 7, 14), QTime(16, 5)));
    const FileUrl photo = arrivals.write(u"IMG_0042.JPG"_s, QByteArray());
    // The old file edited, tagged and made read-only: still no arrival.
    arrivals.write(u"notes.txt"_s, "A line added later.\n");
    Q_UNUSED(FinderMarks::addTag(u"Red"_s, old));
    QFile::setPermissions(old.path(), QFile::ReadOwner | QFile::ReadUser);

    QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);
    const QSet<FileUrl> dropped{invoice, screenshot, photo};
    const auto movedFrom = [&] {
        QSet<FileUrl> from;
        for (const HistoryEntry &entry : model.historyKeeping().history())
            from.insert(entry.from);
        return from;
    };
    // Every quiet wait passes at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            arrivals.clock.tick();
            return movedFrom() == dropped && !model.arrivals().sortingArrivals(arrivals.folder);
        },
        test::patience()))
        << movedFrom().size();
    for (const HistoryEntry &entry : model.historyKeeping().history()) {
        EXPECT_FALSE(QFile::exists(entry.from.path())) << entry.from.path().toStdString();
        EXPECT_TRUE(QFile::exists(entry.to.path())) << entry.to.path().toStdString();
        EXPECT_TRUE(entry.to.path().startsWith(arrivals.folder.path() + u'/'));
    }
    EXPECT_TRUE(QFile::exists(old.path()));
    EXPECT_FALSE(model.arrivals().handledArrivals().contains(old));
    ASSERT_TRUE(!saved.isEmpty() || saved.wait(test::patience()));
}
