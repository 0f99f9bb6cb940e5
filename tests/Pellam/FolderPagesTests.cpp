/*
 * Checks the rules by which folder pages are read and shown, from plain calculations up to a whole
 * model. The lane tests drive ReadingLanes through Finisher, whose answers stay open until a test
 * names a file, so order, stopping and the end of a run can be followed step by step. The scan and
 * label rules are called directly, mostly with tables of cases. The remaining tests build a Page
 * with a model, a script and a clock the test ticks; they change settings, history or files and
 * then compare the page states and the stored defaults.
 */
#include "Model/AppModel.h"
#include "Model/DestinationGroups.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/ReadingLanes.h"
#include "Model/SortingMarks.h"

#include "ScriptedPage.h"

#include "Platform/Processors.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/Patience.h"

#include <QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::files;
using test::Page;

// Runs the lanes over made-up answers that finish one by one, in the order the test names them.
class Finisher : public QObject
{
    Q_OBJECT

public:
    QList<FileUrl> started;
    QList<FileUrl> recorded;
    std::optional<bool> whole;

    // The coroutine takes its values as parameters, not captures: the closure is gone once this
    // call returns, while parameters live on in the coroutine. It runs at once up to its first
    // wait, so the first files have started when this returns. `whole` is set before `ended` goes
    // out, so a test that waited for `ended` can read it. The Finisher is held by pointer and must
    // outlive the run.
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
        // The wait counts only signals that arrive while it runs, so the recording has to come
        // from the event loop and not from inside the emit. The file must be one already started;
        // naming another lets the wait run out.
        QSignalSpy taken(this, &Finisher::recordedOne);
        emit finished(file);
        ASSERT_TRUE(taken.wait(test::patience()));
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
                // Each open answer wakes on every `finished` signal, so one that wakes for another
                // file goes back to waiting.
                while (done != asked)
                    done = co_await qCoro(self, &Finisher::finished);
                co_return Proposal(asked, u"x"_s, std::nullopt, FileCategory::other, {}, Proposal::Source::basicRules,
                                   std::nullopt);
            }(this, std::move(file));
        };
    }
};

} // namespace

// The table fits half the processors, rounded down and held between 2 and 6: 3 gives 1, raised to
// 2; 10 gives 5; 16 gives 8, lowered to 6. With the second argument true, even 16 processors get 2
// lanes.
TEST(ReadingLanes, CountFollowsTheProcessors)
{
    const std::pair<int, int> table[] = {{2, 2}, {3, 2}, {4, 2}, {8, 4}, {10, 5}, {12, 6}, {16, 6}};
    for (const auto &[processors, lanes] : table)
        EXPECT_EQ(ReadingLanes::count(processors, false), lanes) << processors;
    EXPECT_EQ(ReadingLanes::count(16, true), 2);
    EXPECT_GE(activeProcessors(), 1);
}

// The expected values lie on a line from 0.25 that rises by 1/700 for each file and stops at 1.0:
// 350 files give 0.25 + 0.5 = 0.75, and 525 just reach the cap. Animation still holds at 120 files
// and ends at 121.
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
    // Each file named here is in a lane when its turn comes. With 0 and 2 running, finishing 2
    // starts 3, finishing 0 starts 4, and then 4 and 3 end in the reverse of their starting order.
    for (const int n : {2, 0, 4, 3})
        finisher.finish(order[n]);
    // The run may have ended inside the last finish(), and a wait begun after that would miss the
    // signal, so the count is looked at first.
    ASSERT_TRUE(ended.count() == 1 || ended.wait(test::patience()));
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
    // The run got a copy of this token, and cancelling here reaches it because copies share their
    // state. The run then ends with two answers still open; it does not wait for them.
    stop.cancel();
    ASSERT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(finisher.whole, false);
    // Sent directly, since finish() would wait for a recording that must not come. Processing
    // events lets the other open answer wake, see that the file is not its own and wait again
    // before the next signal.
    emit finisher.finished(order[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(finisher.recorded, QList<FileUrl>{order[0]});
    emit finisher.finished(order[2]); // the last answer ends too, unrecorded
    QCoreApplication::processEvents();
    EXPECT_EQ(finisher.recorded, QList<FileUrl>{order[0]});
}

TEST(FolderScan, ListingLimitBigFoldersAndTheReadList)
{
    // 6013 is 6000 with both arguments added, so a listing can hold more than the 5000 files one
    // read takes.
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
    // One read takes at most 5000 files. What waits beyond is counted from the total, not from the
    // files listed: with 5001 listed out of 5100, 5100 - 5000 = 100 are left.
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
        // A list that is present but empty marks the listing as one of changes; leaving it unset
        // marks a full listing.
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
    // Names compare by character code, so the capital in B.txt puts it before a.txt. The file
    // c.txt is both on the page and in the list, and appears once.
    EXPECT_EQ(FolderScan::sphere({onPage}, {a, c, b}), (QList<FileUrl>{b, a, c}));
}

TEST(DestinationGroups, LabelsWithAndWithoutARenamedFamily)
{
    const QMap<QString, QString> none;
    // The key is the family as the label shows it, the value the folder name in the path, so
    // /d/Bills/Acme is labelled Finance/Acme.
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
    // A milestone is shown when the count passes or reaches it in this sort: 480 + 720 = 1200
    // crosses 1000, and 99 + 1 reaches 100. Going from 100 to 150 shows nothing, as 100 had been
    // reached before.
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
        // The history is set first because, with no stored count, the start is the history less
        // this sort: 150 - 120 = 30, and 30 + 120 crosses 100.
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

    // Saving unchanged settings stores them but marks none as chosen, so these can still follow
    // the defaults later.
    model.preferences().setSettings(model.preferences().settings());
    EXPECT_TRUE(model.profile().defaults->data(u"settings"_s).has_value());
    EXPECT_TRUE(model.preferences().chosenSettings().isEmpty());
    EXPECT_EQ(model.profile().defaults->strings(u"chosenSettings"_s), std::nullopt);
    EXPECT_FALSE(model.folderPages().states().value(read1).scanning);

    PellamSettings settings = model.preferences().settings();
    // These two settings are noted as chosen but do not change how files are read, so the pages
    // are not scanned again.
    settings.timing = PellamSettings::Timing::hourly;
    settings.tagsFiles = false;
    model.preferences().setSettings(settings);
    EXPECT_EQ(model.preferences().chosenSettings(), (QSet<QString>{u"timing"_s, u"tagsFiles"_s}));
    EXPECT_EQ(model.profile().defaults->strings(u"chosenSettings"_s), (QStringList{u"tagsFiles"_s, u"timing"_s}));
    EXPECT_FALSE(model.folderPages().states().value(read1).scanning);

    settings.automatic = true;
    model.preferences().setSettings(settings);
    ASSERT_TRUE(model.sortingMarks().automaticSince().has_value());
    EXPECT_EQ(model.profile().defaults->date(u"automaticSince"_s), model.sortingMarks().automaticSince());
    settings.automatic = false;
    model.preferences().setSettings(settings);
    EXPECT_EQ(model.sortingMarks().automaticSince(), std::nullopt);
    EXPECT_EQ(model.profile().defaults->date(u"automaticSince"_s), std::nullopt);
    EXPECT_TRUE(model.preferences().chosenSettings().contains(u"automatic"_s)); // changed back, still chosen
    EXPECT_FALSE(model.folderPages().states().value(read1).scanning);

    // A scan of an empty page may end before the next look: the folders are seen scanning as it starts.
    QSet<FileUrl> scanned;
    const auto watch = QObject::connect(&model.folderPages(), &FolderPages::statesChanged, [&] {
        for (auto state = model.folderPages().states().cbegin(); state != model.folderPages().states().cend();
             ++state) {
            if (state->scanning)
                scanned.insert(state.key());
        }
    });
    settings.dateStyle = PellamSettings::DateStyle::month;
    model.preferences().setSettings(settings);
    // Disconnecting right after the change means both pages must have been seen scanning before
    // setSettings() returned.
    QObject::disconnect(watch);
    EXPECT_EQ(scanned, (QSet<FileUrl>{read1, read2}));
    EXPECT_EQ(model.folderPages().states().size(), 2); // a folder never read is not scanned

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
    // Dated a minute back, because a file written just now counts as still being written and would
    // be passed over.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    page.show(folder, {});
    page.model->folderPages().lookAgainSoon(folder);
    page.model->folderPages().lookAgainSoon(folder);
    // The second call leaves the first wait in place, so two are pending; the single answer below
    // shows that together they read the file once.
    EXPECT_EQ(page.clock.waitsBesideHousekeeping(), (QList<qint64>{3200, 3200}));
    EXPECT_TRUE(page.script.answered.isEmpty());
    page.clock.tick();
    // The page is also not scanning before its scan begins, so the wait asks for an answer as
    // well.
    page.waitUntil(
        [&] { return !page.script.answered.isEmpty() && !page.model->folderPages().states().value(folder).scanning; });
    EXPECT_EQ(page.script.answered, QList<FileUrl>{FileUrl::fromPath(file.fileName())});
    EXPECT_EQ(page.model->folderPages().states().value(folder).proposals.size(), 1);
}

#include "FolderPagesTests.moc"
