#include "Model/AppModel.h"
#include "Model/DestinationGroups.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"

#include "FakeClock.h"
#include "ScriptedEngine.h"

#include "Platform/ArgumentDomain.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/TempFolder.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::FakeClock;

// Runs the lanes over made-up answers that finish one by one, in the order the test names them.
class Finisher : public QObject
{
    Q_OBJECT

public:
    QList<FileUrl> started;
    QList<FileUrl> recorded;
    std::optional<bool> whole;

    void run(QList<FileUrl> order, int lanes, CancelToken stop)
    {
        [](Finisher *self, QList<FileUrl> files, int count, CancelToken token) -> QCoro::Task<> {
            self->whole = co_await ReadingLanes::run(
                files, count, self->answer(),
                [self](const FileUrl &file, const Proposal &) {
                    self->recorded.append(file);
                    emit self->recordedOne();
                    return true;
                },
                token);
            emit self->ended();
        }(this, std::move(order), lanes, std::move(stop));
    }
    // Lets the file's answer finish and waits until the lanes have taken it.
    void finish(const FileUrl &file)
    {
        QSignalSpy taken(this, &Finisher::recordedOne);
        emit finished(file);
        ASSERT_TRUE(taken.wait(5000));
    }

signals:
    void finished(const pellam::FileUrl &file);
    void recordedOne();
    void ended();

private:
    ReadingLanes::Answer answer()
    {
        return [this](FileUrl file) {
            return [](Finisher *self, FileUrl asked) -> QCoro::Task<Proposal> {
                self->started.append(asked);
                FileUrl done;
                while (done != asked)
                    done = co_await qCoro(self, &Finisher::finished);
                co_return Proposal(asked, u"x"_s, std::nullopt, FileCategory::other, {}, Proposal::Source::basicRules,
                                   std::nullopt);
            }(this, std::move(file));
        };
    }
};

QList<FileUrl> files(int count, const QString &folder = u"/w"_s)
{
    QList<FileUrl> made;
    for (int n = 0; n < count; ++n)
        made.append(FileUrl::fromPath(folder + u"/f%1.txt"_s.arg(n)));
    return made;
}

// A model over a test profile with a scripted engine and a clock the test steps.
struct Page
{
    explicit Page(const QStringList &arguments = {}, bool easyGoing = false)
    {
        if (easyGoing) {
            home.write(u"sys/power/BAT0/type"_s, "Battery\n");
            home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
        }
        auto services = AppModel::Services::test(home.path());
        services.arguments = LaunchArguments(ArgumentDomain::parse(arguments));
        services.pause = clock.pause();
        services.engine = test::ScriptedEngine::maker(&script);
        services.processors = [] { return 8; };
        model = std::make_unique<AppModel>(std::move(services));
    }
    FileUrl folder(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    Proposal proposal(const FileUrl &file, bool sharpens = true) const
    {
        script.wantsLook.insert(file);
        Proposal made = script.madeUp(file, file.parent());
        made.sharpens = sharpens;
        return made;
    }
    // Puts these proposals on the folder's page.
    void show(const FileUrl &folder, const QList<Proposal> &proposals)
    {
        auto states = model->states();
        states[folder].proposals = proposals;
        model->setStates(states);
    }
    // Held answers are let go and the looks they held end, so that no task outlives the test.
    ~Page()
    {
        script.release();
        waitUntil([this] { return model->lookingNow() == 0; });
    }
    // Runs the event loop until `done` holds.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, 5000)); }

    test::TempFolder home;
    FakeClock clock;
    mutable test::Script script;
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(ReadingLanes, CountFollowsTheProcessors)
{
    const std::pair<int, int> table[] = {{2, 2}, {3, 2}, {4, 2}, {8, 4}, {10, 5}, {12, 6}, {16, 6}};
    for (const auto &[processors, lanes] : table)
        EXPECT_EQ(ReadingLanes::count(processors, false), lanes) << processors;
    EXPECT_EQ(ReadingLanes::count(16, true), 2);
    EXPECT_GE(ReadingLanes::activeProcessors(), 1);
}

TEST(ReadingLanes, FlushIntervalGrowsWithThePage)
{
    EXPECT_DOUBLE_EQ(ReadingLanes::flushInterval(0), 0.25);
    EXPECT_DOUBLE_EQ(ReadingLanes::flushInterval(350), 0.75);
    EXPECT_DOUBLE_EQ(ReadingLanes::flushInterval(525), 1.0);
    EXPECT_DOUBLE_EQ(ReadingLanes::flushInterval(5000), 1.0);
    EXPECT_TRUE(ReadingLanes::animates(120));
    EXPECT_FALSE(ReadingLanes::animates(121));
}

TEST(ReadingLanes, StartInOrderAndRecordInTheOrderTheyFinish)
{
    Finisher finisher;
    const QList<FileUrl> order = files(5);
    finisher.run(order, 2, CancelToken());
    EXPECT_EQ(finisher.started, order.mid(0, 2));
    finisher.finish(order[1]);
    EXPECT_EQ(finisher.recorded, QList<FileUrl>{order[1]});
    EXPECT_EQ(finisher.started, order.mid(0, 3));
    QSignalSpy ended(&finisher, &Finisher::ended);
    for (const int n : {2, 0, 4, 3})
        finisher.finish(order[n]);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(5000));
    EXPECT_EQ(finisher.whole, true);
    EXPECT_EQ(finisher.recorded, (QList<FileUrl>{order[1], order[2], order[0], order[4], order[3]}));
}

TEST(ReadingLanes, FewFilesStartAtOnceAndAStopDropsWhatComesLater)
{
    Finisher finisher;
    const QList<FileUrl> order = files(3);
    const CancelToken stop;
    finisher.run(order, 6, stop);
    EXPECT_EQ(finisher.started, order);
    finisher.finish(order[0]);
    QSignalSpy ended(&finisher, &Finisher::ended);
    stop.cancel();
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(finisher.whole, false);
    emit finisher.finished(order[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(finisher.recorded, QList<FileUrl>{order[0]});
    emit finisher.finished(order[2]); // the last answer ends too, unrecorded
    QCoreApplication::processEvents();
    EXPECT_EQ(finisher.recorded, QList<FileUrl>{order[0]});
}

TEST(FolderScan, ListingLimitBigFoldersAndTheReadList)
{
    EXPECT_EQ(FolderScan::listingLimit(10, 3), 6013);
    EXPECT_FALSE(FolderScan::isBig(5000));
    EXPECT_TRUE(FolderScan::isBig(5001));

    struct Case
    {
        int fresh;
        int listed;
        int total;
        bool changedOnly;
        int taken;
        int waitingBeyond;
    };
    const Case cases[] = {
        {5000, 5000, 5000, false, 5000, 0},
        {5001, 5001, 5001, false, 5000, 1},
        {5001, 5001, 5100, false, 5000, 100}, // the listing stopped at its limit
        {20, 20, 9000, true, 20, 0},          // a listing of changed files counts no total
    };
    for (const auto &c : cases) {
        FileInspector::Listing listing;
        listing.files = files(c.listed);
        listing.total = c.total;
        if (c.changedOnly)
            listing.removed = QList<FileUrl>{};
        const auto made = FolderScan::readList(files(c.fresh), listing);
        EXPECT_EQ(made.files.size(), c.taken) << c.fresh;
        EXPECT_EQ(made.files, files(c.fresh).mid(0, c.taken));
        EXPECT_EQ(made.waitingBeyond, c.waitingBeyond) << c.fresh;
    }
}

TEST(FolderScan, TheSphereHoldsEachFileOnceByName)
{
    const auto a = FileUrl::fromPath(u"/w/a.txt"_s);
    const auto b = FileUrl::fromPath(u"/w/B.txt"_s);
    const auto c = FileUrl::fromPath(u"/w/c.txt"_s);
    const Proposal onPage(c, u"n"_s, std::nullopt, FileCategory::other, {}, Proposal::Source::basicRules, {});
    EXPECT_EQ(FolderScan::sphere({onPage}, {a, c, b}), (QList<FileUrl>{b, a, c}));
}

TEST(DestinationGroups, LabelsWithAndWithoutARenamedFamily)
{
    const QMap<QString, QString> none;
    const QMap<QString, QString> bills{{u"Finance"_s, u"Bills"_s}};
    const auto at = [](const QString &path) { return std::optional(FileUrl::fromPath(path)); };
    struct Case
    {
        std::optional<FileUrl> destination;
        QMap<QString, QString> names;
        QString label;
    };
    const Case cases[] = {
        {std::nullopt, none, u"Renamed in place"_s},        {at(u"/d/Finance"_s), none, u"Finance"_s},
        {at(u"/d/Bills"_s), bills, u"Finance"_s},           {at(u"/d/Finance/Acme"_s), none, u"Finance/Acme"_s},
        {at(u"/d/Bills/Acme"_s), bills, u"Finance/Acme"_s}, {at(u"/d/Events/Trip"_s), none, u"Events/Trip"_s},
        {at(u"/d/Projects/Acme"_s), none, u"Acme"_s},       {at(u"/d/Finance/Finance"_s), none, u"Finance"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DestinationGroups::group(c.destination, c.names), c.label)
            << (c.destination ? c.destination->path().toStdString() : "none");
}

TEST(Milestones, TheLargestCrossedIsShownForAMoment)
{
    struct Case
    {
        QStringList arguments;
        int history;
        int sorted;
        std::optional<int> shown;
        std::optional<double> stored;
    };
    const QStringList on{u"-milestones"_s, u"YES"_s};
    const Case cases[] = {
        {on + QStringList{u"-sortedEver"_s, u"480"_s}, 0, 720, 1000, 1200},
        {on + QStringList{u"-sortedEver"_s, u"99"_s}, 0, 1, 100, 100},
        {on + QStringList{u"-sortedEver"_s, u"100"_s}, 0, 50, std::nullopt, 150},
        {on, 150, 120, 100, 150}, // first sort ever: 30 older entries, 120 of this sort
        {on, 0, 0, std::nullopt, std::nullopt},
        {{}, 0, 200, std::nullopt, std::nullopt}, // a test profile counts only when asked
    };
    for (const auto &c : cases) {
        Page page(c.arguments);
        page.model->historyKeeping().setHistory(test::makeEntries(c.history));
        page.model->historyKeeping().countTowardMilestones(c.sorted);
        EXPECT_EQ(page.model->historyKeeping().milestone(), c.shown) << c.sorted;
        EXPECT_EQ(page.model->profile().defaults->number(u"sortedEver"_s), c.stored) << c.sorted;
        if (c.shown) {
            page.clock.tick();
            EXPECT_EQ(page.model->historyKeeping().milestone(), std::nullopt);
        }
    }
}

TEST(EngineSettings, WhatAChangeSavesAndReadsAgain)
{
    Page page;
    AppModel &model = *page.model;
    const FileUrl read1 = page.folder(u"one"_s), read2 = page.folder(u"two"_s);
    page.show(read1, {});
    page.show(read2, {});

    model.preferences().setSettings(model.preferences().settings());
    EXPECT_TRUE(model.profile().defaults->data(u"settings"_s).has_value());
    EXPECT_TRUE(model.preferences().chosenSettings().isEmpty());
    EXPECT_EQ(model.profile().defaults->strings(u"chosenSettings"_s), std::nullopt);
    EXPECT_FALSE(model.states().value(read1).scanning);

    PellamSettings settings = model.preferences().settings();
    settings.timing = PellamSettings::Timing::hourly;
    settings.tagsFiles = false;
    model.preferences().setSettings(settings);
    EXPECT_EQ(model.preferences().chosenSettings(), (QSet<QString>{u"timing"_s, u"tagsFiles"_s}));
    EXPECT_EQ(model.profile().defaults->strings(u"chosenSettings"_s), (QStringList{u"tagsFiles"_s, u"timing"_s}));
    EXPECT_FALSE(model.states().value(read1).scanning);

    settings.automatic = true;
    model.preferences().setSettings(settings);
    ASSERT_TRUE(model.automaticSince().has_value());
    EXPECT_EQ(model.profile().defaults->date(u"automaticSince"_s), model.automaticSince());
    settings.automatic = false;
    model.preferences().setSettings(settings);
    EXPECT_EQ(model.automaticSince(), std::nullopt);
    EXPECT_EQ(model.profile().defaults->date(u"automaticSince"_s), std::nullopt);
    EXPECT_TRUE(model.preferences().chosenSettings().contains(u"automatic"_s)); // changed back, still chosen
    EXPECT_FALSE(model.states().value(read1).scanning);

    // A scan of an empty page may end before the next look: the folders are seen scanning as it starts.
    QSet<FileUrl> scanned;
    const auto watch = QObject::connect(&model, &AppModel::statesChanged, [&] {
        for (auto state = model.states().cbegin(); state != model.states().cend(); ++state) {
            if (state->scanning)
                scanned.insert(state.key());
        }
    });
    settings.dateStyle = PellamSettings::DateStyle::month;
    model.preferences().setSettings(settings);
    QObject::disconnect(watch);
    EXPECT_EQ(scanned, (QSet<FileUrl>{read1, read2}));
    EXPECT_EQ(model.states().size(), 2); // a folder never read is not scanned

    // What was chosen survives a restart; the rest follows the defaults.
    auto services = AppModel::Services::test(page.home.path());
    services.engine = test::ScriptedEngine::maker(&page.script);
    AppModel again(std::move(services));
    EXPECT_EQ(again.preferences().settings().dateStyle, PellamSettings::DateStyle::month);
    EXPECT_EQ(again.preferences().settings().timing, PellamSettings::Timing::hourly);
    EXPECT_EQ(again.preferences().chosenSettings(), model.preferences().chosenSettings());
}

TEST(FolderScan, LookingAgainTwiceScansOnceForNewFiles)
{
    Page page;
    const FileUrl folder = page.folder(u"w"_s);
    QFile file(page.home.write(u"w/letter.txt"_s, "Dear Ann"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    page.show(folder, {});
    page.model->lookAgainSoon(folder);
    page.model->lookAgainSoon(folder);
    EXPECT_EQ(page.clock.waitsBesideHousekeeping(), (QList<qint64>{3200, 3200}));
    EXPECT_TRUE(page.script.answered.isEmpty());
    page.clock.tick();
    page.waitUntil([&] { return !page.script.answered.isEmpty() && !page.model->states().value(folder).scanning; });
    EXPECT_EQ(page.script.answered, QList<FileUrl>{FileUrl::fromPath(file.fileName())});
    EXPECT_EQ(page.model->states().value(folder).proposals.size(), 1);
}

TEST(CloserLooks, QueueAppendsOnlyNewFilesAndCountsWhatIsLeft)
{
    Page page;
    AppModel &model = *page.model;
    const FileUrl folder = page.folder(u"w"_s);
    const auto file = [&](const QString &name) { return folder.appending(name); };
    // Two looks finish; their merge waits for the clock.
    page.show(folder, {page.proposal(file(u"a"_s)), page.proposal(file(u"b"_s))});
    model.lookCloser(folder);
    page.waitUntil([&] { return model.closerDone().value(folder).size() == 2; });
    EXPECT_EQ(model.lookingNow(), 0);

    model.setPreviewing(QVariant(u"viewer"_s));
    page.show(folder, {page.proposal(file(u"c"_s)), page.proposal(file(u"d"_s)), page.proposal(file(u"e"_s))});
    model.lookCloser(folder);
    EXPECT_EQ(model.states().value(folder).closerLeft, 5);
    page.show(folder, {page.proposal(file(u"c"_s)), page.proposal(file(u"f"_s)), page.proposal(file(u"g"_s)),
                       page.proposal(file(u"h"_s)), page.proposal(file(u"i"_s), false)});
    model.lookCloser(folder);
    EXPECT_EQ(model.closerLooks().value(folder),
              (QList<FileUrl>{file(u"c"_s), file(u"d"_s), file(u"e"_s), file(u"f"_s), file(u"g"_s), file(u"h"_s)}));
    EXPECT_EQ(model.states().value(folder).closerLeft, 8);
    EXPECT_EQ(page.script.sharpened.size(), 2); // the open viewer started nothing

    // Closing the viewer starts two at once; d and e left the page and are dropped on the way.
    page.script.holdsLooks = true;
    model.setPreviewing(std::nullopt);
    EXPECT_EQ(model.lookingNow(), 2);
    page.waitUntil([&] { return page.script.sharpened.size() == 4; });
    EXPECT_EQ(page.script.sharpened.mid(2), (QList<FileUrl>{file(u"c"_s), file(u"f"_s)}));
    EXPECT_EQ(model.states().value(folder).closerLeft, 6);
    model.setPreviewing(std::nullopt); // none again pumps nothing
    EXPECT_EQ(model.lookingNow(), 2);
}

TEST(CloserLooks, TheShownFolderFirstAndOneAtATimeWhenEasyGoing)
{
    Page page({}, true);
    AppModel &model = *page.model;
    const FileUrl other = page.folder(u"other"_s), shown = page.folder(u"shown"_s);
    model.setFolders({other, shown});
    page.script.holdsLooks = true;
    model.setSelection(SidebarItem::page(SidebarItem::Page::history));
    page.show(other, {page.proposal(other.appending(u"o"_s))});
    model.lookCloser(other);
    EXPECT_EQ(model.lookingNow(), 0); // easy-going with no folder shown: nothing starts

    page.show(shown, {page.proposal(shown.appending(u"s1"_s)), page.proposal(shown.appending(u"s2"_s))});
    model.setSelection(SidebarItem::folderPage(shown));
    model.lookCloser(shown);
    EXPECT_EQ(model.lookingNow(), 1);
    page.waitUntil([&] { return page.script.sharpened.size() == 1; });
    EXPECT_EQ(page.script.sharpened, QList<FileUrl>{shown.appending(u"s1"_s)});
    EXPECT_EQ(page.script.mostInEngine, 1);
}

TEST(CloserLooks, TheMergeKeepsWhatTheUserChose)
{
    Page page;
    AppModel &model = *page.model;
    const FileUrl folder = page.folder(u"w"_s);
    const auto file = [&](const QString &name) { return folder.appending(name); };
    Proposal typed = page.proposal(file(u"typed"_s));
    typed.newName = u"My own name.txt"_s;
    Proposal inOccasion = page.proposal(file(u"trip"_s));
    inOccasion.occasion = u"Lisbon trip"_s;
    inOccasion.destinationFolder = folder.appending(u"Events/Lisbon trip"_s);
    Proposal plain = page.proposal(file(u"plain"_s));
    Proposal stays = page.proposal(file(u"stays"_s));
    page.script.sharpen = [&](const Proposal &first) {
        Proposal better = first;
        if (first.original() == stays.original()) {
            better.newName = first.original().fileName();
            better.destinationFolder.reset();
        } else {
            better.newName = u"Sharper.txt"_s;
        }
        return better;
    };
    page.show(folder, {plain, stays, typed, inOccasion});
    auto states = model.states();
    states[folder].edited.insert(typed.original(), u"Named typed"_s);
    model.setStates(states);

    page.script.holdsLooks = true;
    model.lookCloser(folder);
    page.waitUntil([&] { return page.script.sharpened.size() == 2; });
    // The user moves `plain` to another card while its look runs.
    states = model.states();
    states[folder].proposals[0].sharpens = false;
    states[folder].proposals[0].destinationFolder = folder.appending(u"Finance"_s);
    model.setStates(states);
    page.script.release();
    page.waitUntil([&] { return model.lookingNow() == 0 && model.closerDone().value(folder).size() == 4; });
    page.clock.tick();

    const FolderState state = model.states().value(folder);
    ASSERT_EQ(state.proposals.size(), 3);
    EXPECT_EQ(state.proposals[0].newName, plain.newName); // the user's card stands
    EXPECT_EQ(state.proposals[0].destinationFolder, folder.appending(u"Finance"_s));
    EXPECT_EQ(state.proposals[1].newName, u"My own name.txt"_s);
    EXPECT_FALSE(state.proposals[1].sharpens);
    EXPECT_EQ(state.proposals[2].newName, u"Sharper.txt"_s);
    EXPECT_EQ(state.proposals[2].occasion, u"Lisbon trip"_s);
    EXPECT_EQ(state.proposals[2].destinationFolder, folder.appending(u"Events/Lisbon trip"_s));
    EXPECT_EQ(state.groups.value(inOccasion.original()), u"Events/Lisbon trip"_s);
    EXPECT_EQ(state.alreadyPellam, 1); // `stays` changes nothing now and leaves the page
    EXPECT_EQ(state.closerLeft, 0);
    EXPECT_TRUE(model.closerDone().isEmpty());
}

TEST(CloserLooks, SettlingTheSphereDissolvesWhatStillFloats)
{
    Page page;
    const FileUrl folder = page.folder(u"w"_s);
    auto &deck = static_cast<RecordingDeck &>(page.model->deck(folder));
    deck.reset(files(5), {});
    deck.dissolve(files(5)[1]);
    deck.dissolve(files(5)[3]);
    page.model->settleSphere(folder);
    EXPECT_EQ(deck.departed().size(), 5);
    EXPECT_EQ(deck.dissolved.size(), 5);
    page.model->settleSphere(folder);
    EXPECT_EQ(deck.dissolved.size(), 5);

    const FileUrl never = page.folder(u"never"_s);
    page.model->settleSphere(never);
    EXPECT_TRUE(page.model->deck(never).sphereFiles().isEmpty());
}

#include "FolderPagesTests.moc"
