/*
 * Checks how a sort of a folder runs through the model, from the pace and the report helpers up to
 * a whole sort with its undo. Most sorting tests build a Desk, put proposals on the folder's page,
 * start a sort and step a fake clock until the page no longer says it is sorting. They then
 * compare the files on disk with the page, the history, the recorded sounds and flights, and the
 * waits the clock was asked for. Sounds, scans and arrival runs also write into one shared log,
 * which shows their order. The clock stops being stepped when the sort finishes, so the waits that
 * begin at the finish stay pending until a test steps it again.
 */
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/LessonsKeeping.h"
#include "Model/OutcomeQueue.h"
#include "Model/Preferences.h"
#include "Model/SortPace.h"
#include "Model/SortRuns.h"
#include "Model/SortingMarks.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"
#include "IndexRefreshes.h"
#include "RecordingCovers.h"
#include "ScriptedEngine.h"

#include "Async/Async.h"
#include "Foundation/SafeNames.h"
#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Naming/LessonsFile.h"
#include "Platform/ArgumentDomain.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::FakeClock;

// Everything the model did that the order of a sort's end is told by, in the order it happened.
struct Happenings
{
    // Holds the words "chime", "scan" and "arrivals". A word is repeated when its event comes
    // again, so tests that look at positions clear the list first.
    QStringList seen;
};

// Keeps each cue with its note in its own list, but passes only the chime on to the shared log,
// where its place among scans and arrival runs matters. The brush or attention cue would otherwise
// shift the positions that tests compare.
class LoggedSounds final : public SoundPlayer
{
public:
    // The log is borrowed, not owned, so it has to outlive the player.
    explicit LoggedSounds(Happenings *log) : m_log(log) {}
    void play(Cue cue, int note) override
    {
        played.append({cue, note});
        if (cue == Cue::chime)
            m_log->seen.append(u"chime"_s);
    }
    QList<std::pair<Cue, int>> played;

private:
    Happenings *m_log;
};

// The defaults give a sort without motion or automatic sorting, so a plain Desk pauses neither
// between files nor for a landing.
struct Options
{
    // Read as launch arguments in pairs of a dashed key and its value, such as "-sortedEver"
    // followed by "10".
    QStringList arguments;
    Motion motion = Motion::off;
    bool automatic = false;
};

// A model over a test profile, the "Downloads" folder inside it with files written by the test, a scripted engine and
// a clock the test steps.
struct Desk
{
    // The order matters here: the stored settings are written first, then the model is built over
    // them, its own start is waited out, and only then are the recording connections made.
    // Connecting earlier would mix the start's signals into what a test sees.
    explicit Desk(const Options &options = {})
    {
        QDir().mkpath(folder.path());
        // Automatic sorting is set up through the stored defaults, before the model exists, so
        // that it starts with the folder already watched. The start of automatic sorting is put an
        // hour back, ahead of anything a test writes.
        if (options.automatic) {
            UserDefaults defaults(home.filePath(u"Quillory.conf"_s));
            PellamSettings settings;
            settings.automatic = true;
            settings.timing = PellamSettings::Timing::arrival;
            defaults.set(u"settings"_s,
                         QJsonDocument(json::Coder<PellamSettings>::encode(settings).toObject()).toJson());
            defaults.set(u"chosenSettings"_s, QStringList{u"automatic"_s, u"timing"_s});
            defaults.set(u"automaticSince"_s, QDateTime::currentDateTimeUtc().addSecs(-3600));
            defaults.set(u"folders"_s, QStringList{folder.path()});
        }
        auto services = AppModel::Services::test(home.path());
        services.arguments = LaunchArguments(ArgumentDomain::parse(options.arguments));
        // The model's pauses go to the fake clock, so a wait of 2500 ms costs no real time and can
        // be checked by its length.
        services.pause = clock.pause();
        services.engine = test::ScriptedEngine::maker(&script);
        services.sounds = sounds;
        services.covers = covers;
        services.search = search;
        services.watchesAtStart = false; // the test reports the folder's changes
        model = std::make_unique<AppModel>(std::move(services));
        // What the start asked for is not the test's: its arrivals run over the empty folder ends first, with its
        // look for unfinished downloads.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        // Background work and the events it queued are drained before the recorded delays are
        // cleared. Clearing first would let a late request from the start appear among those of
        // the test.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        search->delays.clear();
        model->preferences().setMotion(options.motion);
        // A state change without a named spring adds nothing, so the list holds animated updates
        // only, in order and with repeats.
        QObject::connect(&model->folderPages(), &FolderPages::statesChanged, [this] {
            if (!model->changeSpring().isEmpty())
                springs.append(model->changeSpring());
        });
        // One word goes in for each signal, whether a scan starts, ends or otherwise changes, so
        // tests look for the first "scan" and not for a count.
        QObject::connect(&model->folderPages(), &FolderPages::scansChanged, [this] { log.seen.append(u"scan"_s); });
        // The signal alone doesn't say whether a run began or ended. Asking the model afterwards
        // leaves out changes that find no run going on in this folder.
        QObject::connect(&model->arrivals(), &Arrivals::arrivalRunsChanged, [this] {
            if (model->arrivals().sortingArrivals(folder))
                log.seen.append(u"arrivals"_s);
        });
    }
    // The history saves asked for end inside the test's folder.
    ~Desk()
    {
        // The flush has to end before the model is reset, because the history store is reached
        // through the model's profile. The current journal is set for the whole process, so it is
        // cleared last to keep it from reaching the next test.
        test::await(model->profile().history->flush());
        model.reset();
        MoveJournal::setCurrent(nullptr);
    }

    // Each file holds the same single "x", which is enough where the proposals are handed in. A
    // test that has the folder really read has to write differing texts itself.
    FileUrl write(const QString &name) const { return FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x")); }
    FileUrl inFolder(const QString &path) const { return folder.appending(path); }
    // Renamed, and moved into `into` of the folder when given.
    Proposal proposal(const FileUrl &file, const QString &name, const QString &into = {}) const
    {
        // An empty `into` becomes no destination at all, not the folder itself, which makes the
        // proposal a rename in place.
        return Proposal(file, name, into.isEmpty() ? std::nullopt : std::optional(inFolder(into)),
                        FileCategory::invoice, {}, Proposal::Source::basicRules, std::nullopt);
    }
    // Writes the files as well as proposing them: for a count of 2, f0.txt and f1.txt appear on
    // disk and are to become "Paper 0.txt" and "Paper 1.txt" in Documents.
    QList<Proposal> proposals(int count) const
    {
        QList<Proposal> made;
        for (int n = 0; n < count; ++n)
            made.append(proposal(write(u"f%1.txt"_s.arg(n)), u"Paper %1.txt"_s.arg(n), u"Documents"_s));
        return made;
    }
    // Puts the proposals on the folder's page.
    void show(const QList<Proposal> &shown, const QHash<FileUrl, QString> &groups = {},
              const QHash<FileUrl, QString> &edited = {})
    {
        // The states are copied, changed and set back as a whole, so the model signals once for
        // the finished page. The lookup adds the folder if it has no state yet. A test shows its
        // proposals before sorting, since a proposal that isn't on the page is not sorted.
        auto states = model->folderPages().states();
        FolderState &state = states[folder];
        state.proposals = shown;
        state.groups = groups;
        state.edited = edited;
        model->folderPages().setStates(states);
    }
    // Gives a copy, so a test may keep it or alter it without touching the page.
    FolderState state() const { return model->folderPages().state(folder); }
    bool sorting() const { return state().sorting; }
    // Sorts and steps the clock until the sort has finished.
    void sortAll(const QList<Proposal> &chosen)
    {
        // The page already says it is sorting when sort() returns, which is what land() relies on.
        // For a sort that was turned down, land() returns at once.
        model->sortRuns().sort(chosen, folder);
        land();
    }
    // The clock is stepped only while the sort runs, once per look at the page, and the event loop
    // runs between looks. Waits that begin at the finish are therefore still pending on return. A
    // timeout fails the test but only leaves this function, so the caller's own checks still run.
    void land()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                if (sorting())
                    clock.tick();
                return !sorting();
            },
            test::patience()));
    }
    // The cast is not checked at run time: it holds only as long as the model's decks are
    // RecordingDeck objects.
    RecordingDeck &deck() const { return static_cast<RecordingDeck &>(model->folderPages().deck(folder)); }
    QStringList names(const QString &path = {}) const
    {
        // The list is sorted by name, so it doesn't tell the order of the moves. A folder that
        // doesn't exist gives an empty list, the same as one emptied by an undo.
        return QDir(path.isEmpty() ? folder.path() : inFolder(path).path()).entryList(QDir::Files, QDir::Name);
    }

    // Members are built in this order and destroyed in reverse: the folder's path needs `home`,
    // the sounds need `log`, and the model comes last because it uses the others. Keep that order
    // when adding a member.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    FakeClock clock;
    test::Script script;
    Happenings log;
    std::shared_ptr<LoggedSounds> sounds = std::make_shared<LoggedSounds>(&log);
    std::shared_ptr<test::RecordingCovers> covers = std::make_shared<test::RecordingCovers>();
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    QStringList springs;
    std::unique_ptr<AppModel> model;
};

using Cue = SoundPlayer::Cue;

} // namespace

// The expected steps for full motion fit 2.8 s shared among the files and kept between 0.018 and
// 0.075: 10 files would give 0.28 and take 0.075, 100 give 0.028, and 1000 would give 0.0028 and
// take 0.018. With motion off both times are zero, whatever the count.
TEST(SortPace, StepsFlightsAndLandingFollowMotionAndCount)
{
    struct Case
    {
        Motion motion;
        qsizetype files;
        double step;
        double flight;
    };
    // Steps are compared exactly, without a tolerance, which is why 2.8 / 100 is written as a
    // division and the quick step carries all its digits. That quick step equals 0.075 / 2.8.
    const Case cases[] = {
        {Motion::full, 10, 0.075, 0.95},   {Motion::full, 100, 2.8 / 100, 0.95},
        {Motion::full, 1000, 0.018, 0.95}, {Motion::quick, 10, 0.026785714285714288, 0.55},
        {Motion::quick, 100, 0.01, 0.55},  {Motion::quick, 1000, 0.006, 0.55},
        {Motion::off, 10, 0, 0},           {Motion::off, 1000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.motion.rawValue().toStdString() + " " + std::to_string(c.files));
        const SortPace pace = SortPace::of(c.motion, c.files);
        EXPECT_EQ(pace.step, c.step);
        EXPECT_EQ(pace.flightTime, c.flight);
        EXPECT_EQ(pace.landing, c.flight);
    }
}

TEST(SortPace, BigSortsUpdateLessOftenAndWithoutAnimation)
{
    struct Case
    {
        qsizetype files;
        double interval;
        bool snaps;
    };
    // 80 and 81 are the two sides of the limit: up to 80 files the page snaps and updates every
    // 0.085 s, and from 81 it updates less often and doesn't snap.
    const Case cases[] = {{1, 0.085, true}, {80, 0.085, true}, {81, 0.112, false}, {1000, 0.3, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files);
        // Run for every motion, because the update interval and the snapping depend on the count
        // of files alone.
        for (const Motion motion : Motion::allCases()) {
            const SortPace pace = SortPace::of(motion, c.files);
            EXPECT_DOUBLE_EQ(pace.flushInterval, c.interval);
            EXPECT_EQ(pace.snaps, c.snaps);
        }
    }
    // 26.79 ms has to round up to 27, where cutting off the fraction would give 26. The pace test
    // further down expects this same 27 from the clock.
    EXPECT_EQ(inMilliseconds(0.026785714285714288).count(), 27);
    EXPECT_EQ(inMilliseconds(0.95).count(), 950);
}

// Values are pushed from a second thread while this one reads them in its event loop, so the
// reader can find the queue empty as well as filled. An empty optional after finish() ends the
// reading loop; without it the wait would not end.
TEST(OutcomeQueue, KeepsEveryValueInOrderUntilReadThenEnds)
{
    auto queue = std::make_shared<OutcomeQueue<int>>();
    std::thread producer([queue] {
        for (int n = 0; n < 2000; ++n)
            queue->push(n);
        queue->finish();
    });
    const QList<int> read = test::await([](std::shared_ptr<OutcomeQueue<int>> from) -> QCoro::Task<QList<int>> {
        QList<int> values;
        while (const std::optional<int> value = co_await from->next(CancelToken()))
            values.append(*value);
        co_return values;
    }(queue));
    // Joined before the checks, since a failing ASSERT leaves the test at once and a thread
    // destroyed while still joinable ends the program.
    producer.join();
    ASSERT_EQ(read.size(), 2000);
    for (int n = 0; n < 2000; ++n)
        ASSERT_EQ(read[n], n);
}

TEST(OutcomeQueue, AStopEndsTheWait)
{
    OutcomeQueue<int> queue;
    const CancelToken stop;
    // Two levels tell two things apart: the outer optional is empty while the wait goes on, and
    // the inner one is empty when the wait ended without a value.
    std::optional<std::optional<int>> got;
    // The lambda is a temporary that is gone after this statement while its coroutine is still
    // suspended, so everything is passed as a parameter. Captures would dangle. The queue and the
    // result are references, and both outlive the wait.
    [](OutcomeQueue<int> &from, CancelToken token, std::optional<std::optional<int>> &into) -> QCoro::Task<> {
        into = co_await from.next(token);
    }(queue, stop, got);
    // With nothing pushed and no stop yet, the wait must still be open. Otherwise the check after
    // the stop would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(got);
    // The coroutine was given a copy of the token, so this also relies on copies sharing one
    // state.
    stop.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::patience()));
    EXPECT_EQ(*got, std::nullopt);
}

// The report has three shapes: several failures give a count, the file names and the first error;
// a single failure gives its own sentence alone; and none gives no report. E2 must not appear,
// though its file is named.
TEST(SortReport, CountsTheFilesAndQuotesTheFirstFailure)
{
    const auto failure = [](const char *sentence) {
        return std::make_exception_ptr(
            MoveFailure(std::make_error_code(std::errc::io_error), QString::fromUtf8(sentence)));
    };
    EXPECT_EQ(UndoReport::notSorted({{FileUrl::fromPath(u"/w/a.pdf"_s), failure("E1")},
                                     {FileUrl::fromPath(u"/w/b.pdf"_s), failure("E2")}}),
              u"2 files couldn't be sorted: \u201Ca.pdf\u201D and \u201Cb.pdf\u201D. The first said: E1"_s);
    EXPECT_EQ(UndoReport::notSorted({{FileUrl::fromPath(u"/w/a.pdf"_s), failure("E1")}}), u"E1"_s);
    EXPECT_EQ(UndoReport::notSorted({}), std::nullopt);
}

// The volume is passed in, so the read-only flag alone decides and neither a real drive nor an
// existing folder is needed.
TEST(SortReport, ADriveThatCanOnlyBeReadTakesNoMoves)
{
    Organizer::Volume readOnly;
    readOnly.readOnly = true;
    EXPECT_EQ(Organizer::preflight(FileUrl::fromPath(u"/media/Stick"_s), readOnly),
              u"\u201CStick\u201D is on a drive that can only be read, so nothing in it can be moved."_s);
}

TEST(Sorting, MovesRecordsAndEmptiesThePage)
{
    Desk desk;
    const FileUrl bill = desk.write(u"bill.txt"_s);
    const FileUrl note = desk.write(u"note.txt"_s);
    const FileUrl gone = desk.write(u"gone.txt"_s);
    // One proposal for each outcome: moved and renamed, renamed in place, and a file that vanishes
    // before the sort.
    const QList<Proposal> shown{desk.proposal(bill, u"Bill.txt"_s, u"Finance"_s), desk.proposal(note, u"Note.txt"_s),
                                desk.proposal(gone, u"Gone.txt"_s, u"Finance"_s)};
    // Only the bill has a group, so its card is "Papers". The note has neither group nor
    // destination and is expected on the card "Renamed in place".
    desk.show(shown, {{bill, u"Papers"_s}});
    // Deleted after the page was filled, so the sort itself has to discover that the file is
    // missing.
    ASSERT_TRUE(QFile::remove(gone.path()));
    QSignalSpy sorts(&desk.model->sortRuns(), &SortRuns::sortsChanged);

    desk.sortAll(shown);

    EXPECT_EQ(desk.names(), QStringList{u"Note.txt"_s});
    EXPECT_EQ(desk.names(u"Finance"_s), QStringList{u"Bill.txt"_s});
    const FolderState state = desk.state();
    EXPECT_TRUE(state.proposals.isEmpty()) << "the file deleted after the read leaves the page too";
    const QList<HistoryEntry> &history = desk.model->historyKeeping().history();
    ASSERT_EQ(history.size(), 2);
    const QUuid lastSort = desk.model->undoing().lastSort(desk.folder).value_or(HistoryKeeping::Batch()).id;
    EXPECT_EQ(history[0].batch, lastSort);
    EXPECT_EQ(history[1].batch, lastSort);
    EXPECT_EQ(history[0].to, desk.inFolder(u"Finance/Bill.txt"_s));
    // Each sorted file carries its new place, its old place and its card. The cards have to match
    // those the files were launched to, just below.
    EXPECT_EQ(state.sorted, (QList<SortedFile>{{desk.inFolder(u"Finance/Bill.txt"_s), bill, u"Papers"_s},
                                               {desk.inFolder(u"Note.txt"_s), note, u"Renamed in place"_s}}));
    EXPECT_EQ(desk.deck().launched,
              (QList<std::pair<FileUrl, QString>>{{bill, u"Papers"_s}, {note, u"Renamed in place"_s}}));
    EXPECT_EQ(desk.deck().flightTime(), 0);
    EXPECT_EQ(desk.model->userMessage().message(), std::nullopt) << "a deleted file is no failure";
    // The chime is missing because its 350 ms wait is still pending: land() stopped stepping the
    // clock at the finish.
    EXPECT_EQ(desk.sounds->played, (QList<std::pair<Cue, int>>{{Cue::brush, 0}}));
    EXPECT_EQ(desk.model->sortRuns().sortsStarted(), 1);
    EXPECT_EQ(desk.model->sortRuns().sortsFinished(), 1);
    // One signal for the start and one for the finish.
    EXPECT_EQ(sorts.count(), 2);
    EXPECT_TRUE(desk.springs.contains(u"snap"_s));
    EXPECT_EQ(desk.clock.waitsBesideHousekeeping(), (QList<qint64>{350, 2500}))
        << "motion off neither pauses nor waits to land: only the chime and the rescan wait";

    // The saved history is the one in memory.
    HistoryStore &store = *desk.model->profile().history;
    // The flush comes first, so that the load reads what this sort saved and not an earlier state.
    test::await(store.flush());
    EXPECT_EQ(test::await(store.load()), history);
}

TEST(Sorting, PaceFollowsTheMotionSetting)
{
    struct Case
    {
        Motion motion;
        qint64 step;
        qint64 landing;
    };
    // Ten files with full motion should ask for ten waits of 75 ms, one of 950 for the landing,
    // then 350 and 2500. The quick step is the 26.79 ms of the pace, rounded to 27.
    const Case cases[] = {{Motion::full, 75, 950}, {Motion::quick, 27, 550}, {Motion::off, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.motion.rawValue().toStdString());
        Desk desk({{}, c.motion});
        const QList<Proposal> shown = desk.proposals(10);
        desk.show(shown);
        desk.sortAll(shown);
        QList<qint64> expected;
        // The last file is followed by a step too, so there are as many step waits as files.
        // Motion off asks for none at all, not for waits of zero.
        for (int n = 0; c.step > 0 && n < 10; ++n)
            expected.append(c.step);
        if (c.landing > 0)
            expected.append(c.landing);
        // Then the chime's and the rescan's waits, which start at the finish.
        expected << 350 << 2500;
        EXPECT_EQ(desk.clock.waitsBesideHousekeeping(), expected);
        EXPECT_EQ(desk.deck().flightTime(), c.landing / 1000.0);
        EXPECT_EQ(desk.names(u"Documents"_s).size(), 10);
    }
}

TEST(Sorting, BigSortsUpdateThePageWithoutAnimation)
{
    Desk desk;
    // 81 is the smallest count past the limit at which updates stop snapping.
    const QList<Proposal> shown = desk.proposals(81);
    desk.show(shown);
    desk.sortAll(shown);
    EXPECT_TRUE(desk.state().proposals.isEmpty());
    EXPECT_EQ(desk.state().sorted.size(), 81);
    EXPECT_FALSE(desk.springs.contains(u"snap"_s));
    EXPECT_EQ(desk.springs.count(u"settle"_s), 2) << "only the start and the finish animate";
}

// A big sort takes its moves a batch at a time: every change of the history or the page adds at the end, in the
// order of the page, with the page's rows and counts in step with the history; the whole batch is undone as one.
TEST(Sorting, ABigSortKeepsItsOrderThroughEveryUpdateAndIsUndoneWhole)
{
    constexpr int count = 300;
    Desk desk;
    const QList<Proposal> shown = desk.proposals(count);
    desk.show(shown);
    const HistoryKeeping &keeping = desk.model->historyKeeping();
    QList<qsizetype> historySizes;
    QList<FolderState> pages;
    const QObject watching; // goes first, with its connections, before the model's last signals
    QObject::connect(&keeping, &HistoryKeeping::historyChanged, &watching,
                     [&] { historySizes.append(keeping.history().size()); });
    QObject::connect(&desk.model->folderPages(), &FolderPages::statesChanged, &watching,
                     [&] { pages.append(desk.state()); });

    desk.sortAll(shown);

    // This refers to the model's live history and is no copy, so the wait for the undo further
    // down sees the entries change through it.
    const QList<HistoryEntry> &history = keeping.history();
    ASSERT_EQ(history.size(), count);
    const FolderState after = desk.state();
    EXPECT_TRUE(after.proposals.isEmpty());
    ASSERT_EQ(after.sorted.size(), count);
    for (int n = 0; n < count; ++n) {
        EXPECT_EQ(history[n].from, shown[n].original());
        EXPECT_EQ(history[n].to, desk.inFolder(u"Documents/Paper %1.txt"_s.arg(n)));
        // A single batch id on every entry is what lets the undo below take back the whole sort,
        // although it was recorded in several steps.
        EXPECT_EQ(history[n].batch, keeping.batches().first().id);
        EXPECT_EQ(desk.deck().launched.value(n).first, shown[n].original());
        EXPECT_EQ(after.sorted[n],
                  (SortedFile{history[n].to, shown[n].original(), desk.deck().launched.value(n).second}));
    }
    ASSERT_FALSE(historySizes.isEmpty());
    EXPECT_LT(historySizes.size(), count) << "the history is changed a batch at a time, not per file";
    EXPECT_TRUE(std::is_sorted(historySizes.cbegin(), historySizes.cend()));
    EXPECT_EQ(historySizes.last(), count);
    // Each page seen on the way has to be split cleanly. With 120 files sorted, it must show
    // exactly those 120 in their final order and the proposals from f120.txt on, 300 in all. A
    // file in both lists, or in neither, breaks the sum.
    for (const FolderState &page : std::as_const(pages)) {
        EXPECT_EQ(page.proposals.size() + page.sorted.size(), count);
        EXPECT_EQ(page.proposals, shown.mid(page.sorted.size())) << "the page keeps the files not yet sorted in order";
        EXPECT_EQ(page.sorted, after.sorted.mid(0, page.sorted.size()));
    }

    desk.model->undoing().undoLastSort(desk.folder);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(history.cbegin(), history.cend(),
                               [](const HistoryEntry &entry) { return entry.undone; });
        },
        test::patience()));
    EXPECT_EQ(desk.names().size(), count);
    EXPECT_TRUE(desk.names(u"Documents"_s).isEmpty());
    // All the files fly home in one flight, not in one flight each.
    EXPECT_EQ(desk.deck().flownHome.value(0).size(), count);
}

TEST(Sorting, FailuresAreReportedOnceAndStayOnThePage)
{
    // The count of files ever sorted starts at 10, so that one success among three files shows as
    // 11.
    Desk desk({{u"-milestones"_s, u"yes"_s, u"-sortedEver"_s, u"10"_s}});
    const FileUrl first = desk.write(u"a.pdf"_s);
    const FileUrl second = desk.write(u"b.pdf"_s);
    const FileUrl fine = desk.write(u"c.pdf"_s);
    // A destination outside the folder being sorted is refused.
    const FileUrl outside = FileUrl::fromPath(desk.home.filePath(u"Elsewhere"_s));
    Proposal a = desk.proposal(first, u"A.pdf"_s);
    // Set by hand, because proposal() can only name destinations inside the folder.
    a.destinationFolder = outside;
    Proposal b = desk.proposal(second, u"B.pdf"_s);
    b.destinationFolder = outside;
    const QList<Proposal> shown{a, b, desk.proposal(fine, u"C.pdf"_s, u"Finance"_s)};
    desk.show(shown);

    desk.sortAll(shown);

    const QString message = desk.model->userMessage().text();
    EXPECT_TRUE(
        message.startsWith(u"2 files couldn't be sorted: \u201Ca.pdf\u201D and \u201Cb.pdf\u201D. The first said: "_s))
        << message.toStdString();
    // Two failures sound the attention cue once.
    EXPECT_EQ(desk.sounds->played, (QList<std::pair<Cue, int>>{{Cue::brush, 0}, {Cue::attention, 0}}));
    EXPECT_EQ(desk.state().proposals, (QList<Proposal>{a, b}));
    EXPECT_EQ(desk.model->historyKeeping().history().size(), 1);
    EXPECT_EQ(desk.names(), (QStringList{u"a.pdf"_s, u"b.pdf"_s}));
    EXPECT_EQ(desk.model->profile().defaults->number(u"sortedEver"_s), 11) << "only the sorted file counts";
}

// Shows that a move is tied to its journal line: once the journal can't be synced, the sort ends
// at that file, and what was recorded before stays sorted.
TEST(Sorting, AMoveThatCannotBeRecordedStopsTheSortThere)
{
    Desk desk;
    // The journal takes the first group's lines, then its drive refuses.
    auto synced = std::make_shared<std::atomic<int>>(0);
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    const auto sync = calls.sync;
    calls.sync = [synced, sync](int fd) {
        // The first sync is passed on to the real call. From the second on the call fails as the
        // system's would, with errno set and -1 returned.
        if (++*synced > 1) {
            errno = EIO;
            return -1;
        }
        return sync(fd);
    };
    // Put in place after the desk and its model are built, so that it is the current journal when
    // the sort starts. The desk's destructor clears it.
    MoveJournal::setCurrent(std::make_shared<MoveJournal>(
        FileUrl::fromPath(desk.home.filePath(QString::fromLatin1(MoveJournal::fileName))), calls));
    const int grouped = int(Organizer::changesPerSync);
    // Two files more than one synced group: the first group moves, the next file meets the failing
    // sync, and the last shows that nothing is tried after it.
    const QList<Proposal> shown = desk.proposals(grouped + 2);
    desk.show(shown);

    desk.sortAll(shown);

    const QString stopped = u"f%1.txt"_s.arg(grouped);
    EXPECT_TRUE(desk.model->userMessage().text().startsWith(u"Sorting stopped at \u201C"_s + stopped + u"\u201D"_s))
        << desk.model->userMessage().text().toStdString();
    EXPECT_EQ(desk.model->historyKeeping().history().size(), grouped);
    EXPECT_EQ(desk.state().proposals, shown.mid(grouped)) << "the file that failed and the one never tried stay";
    EXPECT_EQ(desk.names(), (QStringList{stopped, u"f%1.txt"_s.arg(grouped + 1)}));
}

// Names are cleaned before the moves; a name that cleans to nothing moves nothing, and its file stays on the page
// without a word.
TEST(Sorting, NamesAreCleanedAndOneCleanedToNothingStaysOnThePage)
{
    Desk desk;
    const FileUrl bill = desk.write(u"bill.txt"_s);
    const FileUrl note = desk.write(u"note.txt"_s);
    const QString typed = u"Bill: March/April.txt"_s;
    const Proposal nameless = desk.proposal(note, u" ... "_s, u"Documents"_s);
    const QList<Proposal> shown{desk.proposal(bill, typed, u"Documents"_s), nameless};
    desk.show(shown);

    desk.sortAll(shown);

    // Makes sure that the typed name belongs to the case where something is left after cleaning.
    // The expected name comes from the same function, so the test checks that the sort cleans
    // names, not how.
    ASSERT_FALSE(SafeNames::sanitize(typed).isEmpty());
    EXPECT_EQ(desk.names(u"Documents"_s), QStringList{SafeNames::sanitize(typed)});
    EXPECT_EQ(desk.names(), QStringList{u"note.txt"_s});
    EXPECT_EQ(desk.state().proposals, QList<Proposal>{nameless});
    EXPECT_EQ(desk.model->historyKeeping().history().size(), 1);
    EXPECT_EQ(desk.model->userMessage().message(), std::nullopt);
}

// The names are cleaned and the cards found away from the main thread, yet from the page as the sort began: cards
// the page changes to meanwhile don't change where the files fly.
TEST(Sorting, FilesFlyToTheCardsThePageHadAsTheSortBegan)
{
    Desk desk;
    const FileUrl bill = desk.write(u"bill.txt"_s);
    const FileUrl note = desk.write(u"note.txt"_s);
    const QList<Proposal> shown{desk.proposal(bill, u"Bill: March.txt"_s, u"Finance"_s),
                                desk.proposal(note, u"Note.txt"_s, u"Documents"_s)};
    // The bill takes its card from its group. The note has no group, so the name of its
    // destination folder serves as its card.
    desk.show(shown, {{bill, u"Papers"_s}});

    desk.model->sortRuns().sort(shown, desk.folder);
    // Changed between the return of sort() and the first step of the clock. Starting from the
    // current state keeps the mark that the folder is being sorted, which land() watches; a fresh
    // state would lose it.
    FolderState regrouped = desk.state();
    regrouped.groups = {{bill, u"Later"_s}, {note, u"Later"_s}};
    desk.model->folderPages().storeState(desk.folder, regrouped);
    desk.land();

    const FileUrl billSorted = desk.inFolder(u"Finance/"_s + SafeNames::sanitize(u"Bill: March.txt"_s));
    EXPECT_EQ(desk.deck().launched, (QList<std::pair<FileUrl, QString>>{{bill, u"Papers"_s}, {note, u"Documents"_s}}));
    EXPECT_EQ(desk.state().sorted, (QList<SortedFile>{{billSorted, bill, u"Papers"_s},
                                                      {desk.inFolder(u"Documents/Note.txt"_s), note, u"Documents"_s}}));
    EXPECT_TRUE(QFile::exists(billSorted.path()));
}

TEST(Sorting, NothingToSortLeavesNoTrace)
{
    Desk desk;
    const FileUrl file = desk.write(u"a.txt"_s);
    const Proposal waiting = desk.proposal(file, u"A.txt"_s);
    // Exists on disk but is never put on the page, so a sort of it must be turned down because of
    // the page and not because the file is missing.
    const Proposal stale = desk.proposal(desk.write(u"b.txt"_s), u"B.txt"_s);
    // The edited name would become a lesson if any of these sorts went ahead, which gives the
    // count of lesson signals below something to catch.
    desk.show({waiting}, {}, {{file, u"Engine.txt"_s}});
    QSignalSpy states(&desk.model->folderPages(), &FolderPages::statesChanged);
    QSignalSpy lessons(&desk.model->lessonsKeeping(), &LessonsKeeping::lessonsChanged);

    // Three ways to have nothing to do: no proposals, one that the page doesn't hold, and a folder
    // that doesn't exist.
    desk.model->sortRuns().sort({}, desk.folder);
    desk.model->sortRuns().sort({stale}, desk.folder);
    desk.model->sortRuns().sort({waiting}, FileUrl::fromPath(desk.home.filePath(u"Unread"_s)));

    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(lessons.count(), 0);
    EXPECT_TRUE(desk.sounds->played.isEmpty());
    EXPECT_EQ(desk.model->sortRuns().sortsStarted(), 0);
    // A folder that is gone can't take moves: the preflight says so, and nothing else happens.
    EXPECT_EQ(desk.model->userMessage().message(),
              u"Quillory isn\u2019t allowed to change \u201CUnread\u201D. Check its permissions in the file manager "
              "(Properties \u203A Permissions)."_s);
}

TEST(Sorting, TypedNamesBecomeLessonsBeforeAnyMoveAndOnlyOnce)
{
    // Full motion makes the sort wait between files, which keeps it running while the second call
    // is made.
    Desk desk({{}, Motion::full});
    const FileUrl typed = desk.write(u"scan 1.pdf"_s);
    const FileUrl other = desk.write(u"scan 2.pdf"_s);
    const QList<Proposal> shown{desk.proposal(typed, u"Garden invoice.pdf"_s, u"Finance"_s),
                                desk.proposal(other, u"Other.pdf"_s, u"Finance"_s)};
    // The edited entry holds the name offered before, and the proposal holds the one typed over
    // it. The lesson expected below is made of the two without their extension: "Invoice" became
    // "Garden invoice".
    desk.show(shown, {}, {{typed, u"Invoice.pdf"_s}});
    const QString lessonsPath = LessonsFile::location(desk.model->profile().supportFolder()).path();
    // Looks at the disk at the moment of the signal. Checked after the sort, the file would be
    // gone from its place whatever the order had been.
    bool inPlaceAtLesson = false;
    QObject::connect(&desk.model->lessonsKeeping(), &LessonsKeeping::lessonsChanged,
                     [&] { inPlaceAtLesson = QFile::exists(typed.path()); });
    std::optional<bool> writtenAtFirstMove;
    QObject::connect(&desk.model->historyKeeping(), &HistoryKeeping::historyChanged, [&] {
        // Only the first history change counts: by a later one the lessons file could have been
        // written after the first move.
        if (!writtenAtFirstMove)
            writtenAtFirstMove = QFile::exists(lessonsPath);
    });
    QSignalSpy lessons(&desk.model->lessonsKeeping(), &LessonsKeeping::lessonsChanged);

    desk.model->sortRuns().sort(shown, desk.folder);
    ASSERT_TRUE(desk.sorting()) << "sort() returns before anything of the sort is shown";
    desk.model->sortRuns().sort(shown, desk.folder); // ignored while the first runs
    desk.land();

    EXPECT_EQ(lessons.count(), 1);
    EXPECT_TRUE(inPlaceAtLesson);
    EXPECT_EQ(writtenAtFirstMove, true);
    EXPECT_EQ(desk.model->lessonsKeeping().lessons().renamed,
              (QList<Lessons::Renamed>{{FileCategory::invoice, u"Invoice"_s, u"Garden invoice"_s}}));
    EXPECT_EQ(desk.model->sortRuns().sortsStarted(), 1);
    EXPECT_EQ(desk.model->sortRuns().sortsFinished(), 1);
    EXPECT_EQ(desk.names(u"Finance"_s), (QStringList{u"Garden invoice.pdf"_s, u"Other.pdf"_s}));
}

// Covers need both the launch argument and the setting, so leaving out either one has to leave no
// request.
TEST(Sorting, OccasionFoldersAreCoveredOnlyWhenAskedFor)
{
    struct Case
    {
        const char *what;
        QStringList arguments;
        bool coversEvents;
        bool covered;
    };
    const Case cases[] = {
        {"asked for in a test profile", {u"-covers"_s, u"YES"_s}, true, true},
        {"a test profile that doesn't ask", {}, true, false},
        {"covers switched off", {u"-covers"_s, u"1"_s}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk({c.arguments});
        PellamSettings settings = desk.model->preferences().settings();
        settings.coversEvents = c.coversEvents;
        desk.model->preferences().setSettings(settings);
        const QList<Proposal> shown{desk.proposal(desk.write(u"1.jpg"_s), u"Trip 1.jpg"_s, u"Events/Trip"_s),
                                    desk.proposal(desk.write(u"2.jpg"_s), u"Trip 2.jpg"_s, u"Events/Trip"_s),
                                    desk.proposal(desk.write(u"3.jpg"_s), u"Party.jpg"_s, u"Events/Party"_s),
                                    desk.proposal(desk.write(u"4.pdf"_s), u"Bill.pdf"_s, u"Finance"_s)};
        desk.show(shown);
        desk.sortAll(shown);
        // The whole sort makes one request, with each occasion folder in it once: Trip holds two
        // of the files but appears a single time, and Finance is no occasion. Being a set, it has
        // no order to compare.
        const QList<QSet<FileUrl>> expected{{desk.inFolder(u"Events/Trip"_s), desk.inFolder(u"Events/Party"_s)}};
        EXPECT_EQ(desk.covers->covered, c.covered ? expected : QList<QSet<FileUrl>>());
    }
}

TEST(Sorting, TheWaitingArrivalsRunStartsBeforeTheChimeAndTheRescan)
{
    Desk desk({{}, Motion::off, true});
    const QList<Proposal> shown = desk.proposals(2);
    desk.show(shown);
    // These three make sure the stored defaults were taken up. Without them a missing arrivals run
    // could mean a failed setup and not a wrong order.
    ASSERT_TRUE(desk.model->preferences().settings().automatic);
    ASSERT_TRUE(desk.model->sortingMarks().automaticSince());
    ASSERT_EQ(desk.model->watchedFolders().folders(), QList<FileUrl>{desk.folder});
    desk.model->sortRuns().sort(shown, desk.folder);
    ASSERT_TRUE(desk.sorting()) << "sort() returns before anything of the sort is shown";
    // New files are reported while the sort runs, so the run is only noted for later. It has to
    // start at the finish and clear the note.
    desk.model->arrivals().pellamArrivals(desk.folder, std::nullopt);
    EXPECT_TRUE(desk.model->arrivals().arrivalsAgain().contains(desk.folder));
    // The positions checked below count from here, so whatever was logged earlier has to go.
    desk.log.seen.clear();

    desk.land();
    EXPECT_EQ(desk.log.seen, QStringList{u"arrivals"_s});
    EXPECT_FALSE(desk.model->arrivals().arrivalsAgain().contains(desk.folder));

    // One step is enough to release both the chime's and the rescan's wait. The chime has to come
    // straight after "arrivals", at position 1, and so before the first scan.
    desk.clock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.log.seen.contains(u"scan"_s); }, test::patience()));
    EXPECT_EQ(desk.log.seen.indexOf(u"chime"_s), 1);
    EXPECT_EQ(desk.sounds->played.last(), std::make_pair(Cue::chime, 0));
    EXPECT_EQ(desk.search->delays.last(), 6);
    // The arrivals run ends before the test does.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !desk.model->arrivals().sortingArrivals(desk.folder); }, test::patience()));
}

TEST(Sorting, AReadPageIsSortedAndItsLastSortUndoneEndToEnd)
{
    Desk desk;
    QList<FileUrl> files;
    for (const QString &name : {u"bill.txt"_s, u"memo.txt"_s, u"plan.txt"_s}) {
        // Each its own text, so that none is taken for a copy of another.
        files.append(FileUrl::fromPath(desk.home.write(u"Downloads/"_s + name, name.toUtf8())));
        // Written a minute ago: a file written just now is taken for one still being written.
        QFile file(files.last().path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    // Both conditions are needed: the count alone could be met while a read is still under way,
    // and the scanning mark alone says nothing of what the read found.
    const auto readAgain = [&desk](qsizetype waiting) {
        return QTest::qWaitFor([&] { return !desk.state().scanning && desk.state().proposals.size() == waiting; },
                               test::patience());
    };
    desk.model->folderPages().scan(desk.folder, false);
    ASSERT_TRUE(readAgain(3));

    // Sorts what the page itself proposes after the read, so the names come from the scripted
    // engine and not from the test.
    desk.sortAll(desk.state().proposals);

    EXPECT_TRUE(desk.names().isEmpty());
    EXPECT_EQ(desk.names(u"Documents"_s), (QStringList{u"Named bill.txt"_s, u"Named memo.txt"_s, u"Named plan.txt"_s}));
    ASSERT_EQ(desk.model->historyKeeping().history().size(), 3);
    for (const HistoryEntry &entry : desk.model->historyKeeping().history())
        EXPECT_EQ(entry.batch, desk.model->undoing().lastSort(desk.folder).value_or(HistoryKeeping::Batch()).id);
    // The read for new files 2.5 s after the sort finds none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.clock.waitsBesideHousekeeping().contains(2500); }, test::patience()));
    // Stepped only after the 2500 ms wait is known to be pending, since a step taken earlier would
    // have nothing to release.
    desk.clock.tick();
    ASSERT_TRUE(readAgain(0));
    // Still three answers: the engine was asked about each original file once, and not again about
    // the sorted ones.
    EXPECT_EQ(desk.script.answered.size(), 3);

    desk.model->undoing().undoLastSort(desk.folder);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<HistoryEntry> &history = desk.model->historyKeeping().history();
            return std::all_of(history.cbegin(), history.cend(),
                               [](const HistoryEntry &entry) { return entry.undone; });
        },
        test::patience()));
    EXPECT_EQ(desk.names(), (QStringList{u"bill.txt"_s, u"memo.txt"_s, u"plan.txt"_s}));
    EXPECT_TRUE(desk.names(u"Documents"_s).isEmpty());
    ASSERT_TRUE(readAgain(3)) << "the folder is read again whole, its files back on the page";
    // One flight home carries all three files, as the undo takes the sort back whole.
    EXPECT_EQ(desk.deck().flownHome.size(), 1);
    EXPECT_EQ(desk.deck().flownHome.value(0).size(), 3);
}
