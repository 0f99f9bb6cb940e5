// The notch island's controller in virtual time: notices built and merged, the hold and its hover, unseen notices and
// the glow, Focus, a covered screen, the working state, recall, undo and show; and what an open notice says.
#include "Screens/Island/NotchIsland.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/Undoing.h"

#include "FakeClock.h"
#include "HandedInFiles.h"
#include "RecordingSounds.h"
#include "ScriptedEngine.h"

#include "Model/Arrivals.h"
#include "Platform/UserDefaults.h"
#include "Records/PellamSettings.h"

#include "History/HistoryStore.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using Stage = NotchIsland::Stage;
using Cue = SoundPlayer::Cue;

namespace {

// A panel that only keeps what it was asked, over a screen 1512 wide whose top the test chooses.
class FakePanel final : public IslandPanel
{
public:
    // Read anew on each call, so a test can turn the island unplaceable after the desk is built.
    bool placeable() const override { return canPlace; }
    // The count goes up before the refusal, so `prepared` includes attempts turned down by a
    // full-screen window, and a test that finds it at 0 knows the panel was never asked. A refusal
    // leaves `made` as it was.
    std::optional<ScreenTop> prepare() override
    {
        ++prepared;
        if (fullScreen)
            return std::nullopt;
        made = true;
        return top;
    }
    // Empty until the first successful prepare(), then 760 wide from x 376, which puts its middle
    // at 376 + 380 = 756, half of the 1512 wide screen. The hit rectangles tested further down are
    // centred on that same 756.
    QRectF frame() const override { return made ? QRectF(376, 0, 760, 230) : QRectF(); }
    void orderFront() override { shown = true; }
    void orderOut() override { shown = false; }
    void setTakesPointer(bool takes) override { takesPointer = takes; }
    // Shares one switch with prepare(): while `fullScreen` is set, a new panel is refused and an
    // existing one reports itself covered.
    bool covered() override { return fullScreen; }
    void setFaded(bool value, bool) override { faded = value; }

    bool canPlace = true;
    bool fullScreen = false;
    ScreenTop top{ScreenTop::Kind::none, 150, 32, 0};
    // Set by prepare() and not cleared by orderOut(), so the frame stays valid while the panel is
    // hidden.
    bool made = false;
    bool shown = false;
    bool takesPointer = false;
    bool faded = false;
    int prepared = 0;
};

// A model over a test profile with the island as its services' island, its clock, panel and pointer the test's.
struct IslandDesk
{
    // `automatic`: auto-sort on since an hour ago over the one watched folder "Downloads", with the scripted engine.
    explicit IslandDesk(bool automatic = false)
    {
        auto panelMade = std::make_unique<FakePanel>();
        // The raw pointer is taken before the panel is moved into the island, which owns it from
        // then on. It may be used only as long as the island lives.
        panel = panelMade.get();
        // The lambdas capture the desk and read its fields when called, so a test changes Focus or
        // the pointer by assigning the field. It also means that the desk must not be copied or
        // moved once built.
        NotchIsland::Services services{
            .pause = clock.pause(),
            .focused = [this] { return focused; },
            .reduceMotion = [] { return false; },
            .pointer = [this] { return pointer; },
            .postNote =
                [this](const QString &headline, const QString &detail) {
                    posted.append({headline, detail});
                },
        };
        island = std::make_shared<NotchIsland>(std::move(panelMade), services);
        auto modelServices = AppModel::Services::test(home.filePath(u"profile"_s));
        if (automatic) {
            // The settings have to be on disk before the model is made further down, because the
            // model is what starts up from them.
            UserDefaults defaults(home.filePath(u"profile/Quillory.conf"_s));
            PellamSettings settings;
            settings.automatic = true;
            defaults.set(u"settings"_s,
                         QJsonDocument(json::Coder<PellamSettings>::encode(settings).toObject()).toJson());
            defaults.set(u"chosenSettings"_s, QStringList{u"automatic"_s});
            defaults.set(u"automaticSince"_s, QDateTime::currentDateTimeUtc().addSecs(-3600));
            defaults.set(u"folders"_s, QStringList{downloads.path()});
            modelServices.engine = test::ScriptedEngine::maker(&script);
            // No folder watching at the start: the test reports arrivals itself, so a real file
            // event can't add a second run.
            modelServices.watchesAtStart = false;
        }
        // The island and the model need each other. The island is made first so that it can go
        // into the model's services, and attach() gives it the model's parts once they exist.
        // Showing a notice before attach() would find an island without preferences or undo.
        modelServices.island = island;
        modelServices.sounds = sounds;
        modelServices.showItem = [this](const QUrl &file) { shownFiles.append(file); };
        model = std::make_unique<AppModel>(std::move(modelServices));
        island->attach(
            {model->preferences(), model->undoing(), model->navigation(), model->sounds(), model->services().showItem});
    }
    // The desk gives up its own share of the island, then waits for the history to be flushed
    // while the temporary folder is still there. The members are destroyed after this body, so
    // without the wait a late write could meet a folder that is being removed.
    ~IslandDesk()
    {
        island.reset();
        if (model)
            test::await(model->profile().history->flush());
    }

    // The cycle starts on the next turn of the event loop.
    static void settle() { QCoreApplication::processEvents(); }
    // Time moves only here: no tick passes by itself, however long a test waits on the event loop.
    // That is why the tests can count exact steps.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            clock.tick();
    }
    // Sets the position first and then polls by hand, so hovering has changed by the time this
    // returns and no tick is used up.
    void moveTo(QPointF where)
    {
        pointer = where;
        island->pointerWatch().poll();
    }
    // A notice shown and opened: after it the hold's ticks count.
    void openNotice(const QList<Island::Sorted> &sorted)
    {
        island->show(sorted);
        settle();
        // The first tick opens the island, the second makes it speak. Tests that count the hold
        // start from this point.
        ticks(2);
        // A failed ASSERT in a helper returns from the helper alone. The calling test goes on, so
        // its later expectations may fail as well.
        ASSERT_TRUE(island->speaking());
    }
    // A hold run out without the pointer, the close and the shrink: the notice's cycle is over.
    void runOut()
    {
        // From a speaking notice, holdTicks ends the speaking, one more tick hides the stage and
        // another ends the presenting.
        ticks(NotchIsland::holdTicks + 2);
        ticks(1);
    }

    // Only describes a move: no file is made or moved. Both paths are relative to the temporary
    // home, and every entry of one desk carries the same batch, so to an undo by batch they belong
    // together.
    HistoryEntry entry(const QString &from, const QString &to) const
    {
        HistoryEntry made;
        made.id = QUuid::createUuid();
        made.batch = batch;
        made.date = QDateTime::currentDateTimeUtc();
        made.from = FileUrl::fromPath(home.filePath(from));
        made.to = FileUrl::fromPath(home.filePath(to));
        return made;
    }
    // With the default stem and a count of 2 this gives scan0.pdf and scan1.pdf, going to "Bill
    // scan0.pdf" and "Bill scan1.pdf" in Finance. The stem is filled in before the number, so it
    // must not itself contain a marker such as %1. A count of 0 gives an empty list.
    QList<Island::Sorted> sorts(int count, const QString &stem = u"scan"_s) const
    {
        QList<Island::Sorted> made;
        for (int i = 0; i < count; ++i)
            made.append(
                {entry(u"Downloads/%1%2.pdf"_s.arg(stem).arg(i), u"Downloads/Finance/Bill %1%2.pdf"_s.arg(stem).arg(i)),
                 FileCategory::invoice});
        return made;
    }

    // Declared first and so destroyed last: everything that keeps files in it is gone by then.
    // `downloads` is built from it and has to stay below it.
    test::TempFolder home;
    const FileUrl downloads = test::folderIn(home, u"Downloads"_s);
    test::Script script;
    test::FakeClock clock;
    FakePanel *panel = nullptr;
    bool focused = false;
    QPointF pointer{0, 900};
    QList<QStringList> posted;
    QList<QUrl> shownFiles;
    QUuid batch = QUuid::createUuid();
    std::shared_ptr<test::RecordingSounds> sounds = std::make_shared<test::RecordingSounds>();
    std::shared_ptr<NotchIsland> island;
    // Declared last and so destroyed first, while the clock, the sounds and the fields read by the
    // island's lambdas still exist.
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(NotchIsland, BuildsOneNoticePerSortAndMergesWhileQueued)
{
    IslandDesk desk;
    // An empty sort queues nothing and doesn't even ask for the panel.
    desk.island->show({});
    IslandDesk::settle();
    EXPECT_TRUE(desk.island->queue().isEmpty());
    EXPECT_EQ(desk.panel->prepared, 0);

    const auto first = desk.sorts(2, u"a"_s);
    const QList<Island::Sorted> renamed = {
        {desk.entry(u"Downloads/IMG_1.png"_s, u"Downloads/Receipt.png"_s), FileCategory::receipt}};
    desk.island->show(first);
    // No settle() between the two calls, so the first notice is still waiting in the queue and can
    // take in the second.
    desk.island->show(renamed);
    ASSERT_EQ(desk.island->queue().size(), 1);
    const IslandItem merged = desk.island->queue().first();
    // The merged notice keeps speaking of the first file of the first sort. The other two, a1.pdf
    // and the receipt, only count in `others`: 2 + 1 entries, less the one named, gives 2.
    EXPECT_EQ(merged.oldName, u"a0.pdf"_s);
    EXPECT_EQ(merged.newName, u"Bill a0.pdf"_s);
    EXPECT_EQ(merged.folder, u"Finance"_s);
    EXPECT_EQ(merged.category, FileCategory::invoice);
    EXPECT_EQ(merged.others, 2);
    EXPECT_EQ(merged.entries.size(), 3);

    // A text notice neither merges nor is merged into.
    desk.island->note(u"A quiet week"_s, u"Left as it was. Review Names First shows it."_s);
    desk.island->show(renamed);
    ASSERT_EQ(desk.island->queue().size(), 3);
    EXPECT_EQ(desk.island->queue()[1].headline, u"A quiet week"_s);
    // The receipt was renamed inside Downloads, so there is no folder to name. That differs from
    // an empty folder name, hence the optional.
    EXPECT_EQ(desk.island->queue()[2].folder, std::nullopt);
    EXPECT_EQ(desk.island->queue()[2].others, 0);
}

TEST(NotchIsland, OpensHoldsThirtySixTicksAndCloses)
{
    IslandDesk desk;
    desk.island->show(desk.sorts(1));
    // Presenting begins and the panel comes to the front on this turn of the event loop, while the
    // stage is still hidden. The island takes its open shape at the next tick.
    IslandDesk::settle();
    EXPECT_TRUE(desk.island->presenting());
    EXPECT_TRUE(desk.panel->shown);
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    desk.ticks(1);
    EXPECT_EQ(desk.island->stage(), Stage::open);
    EXPECT_TRUE(desk.island->tall());
    EXPECT_FALSE(desk.island->speaking());
    EXPECT_EQ(desk.sounds->played, (QList<std::pair<Cue, int>>{{Cue::open, 0}}));
    desk.ticks(1);
    EXPECT_TRUE(desk.island->speaking());

    // Checks the hold at both edges: after holdTicks - 1 the notice still speaks, and exactly one
    // tick later it stops. An off-by-one error in the hold fails one of the two.
    desk.ticks(NotchIsland::holdTicks - 1);
    EXPECT_TRUE(desk.island->speaking());
    desk.ticks(1);
    EXPECT_FALSE(desk.island->speaking());
    EXPECT_EQ(desk.sounds->played.last(), std::make_pair(Cue::close, 0));
    desk.ticks(1);
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    EXPECT_FALSE(desk.island->tall());
    desk.ticks(1);
    EXPECT_FALSE(desk.island->presenting());
    // Not looked at: kept unseen, and the notch glows.
    EXPECT_EQ(desk.island->unseen().size(), 1);
    EXPECT_TRUE(desk.island->glowing());
    EXPECT_TRUE(desk.island->glowWatched());
    EXPECT_TRUE(desk.island->hasItem());
}

TEST(NotchIsland, HoveredTicksDoNotCountAndMakeTheNoticeLookedAt)
{
    IslandDesk desk;
    desk.openNotice(desk.sorts(1));
    // Ten ticks of the hold are used up before the pointer arrives. The 100 hovered ticks, far
    // more than a whole hold, must not add to them.
    desk.ticks(10);
    const QPointF over = desk.island->openRect().center();
    desk.moveTo(over);
    EXPECT_TRUE(desk.island->hovering());
    EXPECT_TRUE(desk.panel->takesPointer);
    desk.ticks(100);
    EXPECT_TRUE(desk.island->speaking());
    EXPECT_TRUE(desk.island->lookedAt());
    desk.moveTo({0, 900});
    EXPECT_FALSE(desk.island->hovering());
    EXPECT_FALSE(desk.panel->takesPointer);
    // The count resumes where it stopped instead of starting over: 10 before the hover, holdTicks
    // - 11 here, and the last one below make holdTicks in all.
    desk.ticks(NotchIsland::holdTicks - 10 - 1);
    EXPECT_TRUE(desk.island->speaking());
    desk.ticks(1);
    EXPECT_FALSE(desk.island->speaking());
    desk.ticks(2);
    // Looked at: nothing left unseen, the panel goes and the notice with it.
    EXPECT_TRUE(desk.island->unseen().isEmpty());
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_FALSE(desk.panel->shown);
    EXPECT_FALSE(desk.island->hasItem());
    EXPECT_FALSE(desk.island->pointerWatch().running());
}

TEST(NotchIsland, WithoutGlowingUntilSeenAMissedNoticeIsGone)
{
    IslandDesk desk;
    // The preference is changed after the island was attached, so the island has to look at the
    // current value when the notice ends.
    desk.model->preferences().setIslandGlowsUntilSeen(false);
    desk.openNotice(desk.sorts(1));
    desk.runOut();
    EXPECT_TRUE(desk.island->unseen().isEmpty());
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_FALSE(desk.panel->shown);
}

TEST(NotchIsland, RecallGathersTheUnseenAndSeenForgetsThem)
{
    IslandDesk desk;
    for (const int count : {1, 2, 4}) {
        // Each notice runs out before the next is shown. Queued together they would merge into
        // one, and there would be a single unseen notice instead of three.
        desk.openNotice(desk.sorts(count, u"n%1-"_s.arg(count)));
        desk.runOut();
    }
    ASSERT_EQ(desk.island->unseen().size(), 3);
    ASSERT_TRUE(desk.island->glowing());

    // The pointer reaching the glowing notch is what recalls; no click is involved. The three
    // notices become one with 1 + 2 + 4 = 7 entries, so `others` is 6, and the named file comes
    // from the newest, n4-0.pdf.
    desk.moveTo(desk.island->notchRect().center());
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_TRUE(desk.island->unseen().isEmpty());
    ASSERT_EQ(desk.island->queue().size(), 1);
    const IslandItem recalled = desk.island->queue().first();
    EXPECT_TRUE(recalled.recalled);
    EXPECT_EQ(recalled.others, 6);
    EXPECT_EQ(recalled.entries.size(), 7);
    EXPECT_EQ(recalled.oldName, u"n4-0.pdf"_s);
    // Shown even during a Focus, looked at from the start, never unseen again.
    desk.focused = true;
    IslandDesk::settle();
    desk.ticks(2);
    EXPECT_TRUE(desk.island->speaking());
    EXPECT_TRUE(desk.island->lookedAt());
    desk.runOut();
    EXPECT_TRUE(desk.island->unseen().isEmpty());
    EXPECT_FALSE(desk.island->glowing());

    // Seen from the History page: the glow ends and the panel goes.
    desk.focused = false;
    desk.openNotice(desk.sorts(1, u"late"_s));
    desk.runOut();
    ASSERT_TRUE(desk.island->glowing());
    desk.island->markSeen();
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_TRUE(desk.island->unseen().isEmpty());
    EXPECT_FALSE(desk.panel->shown);
    EXPECT_FALSE(desk.island->hasItem());
}

TEST(NotchIsland, SwitchingGlowOffMarksSeen)
{
    IslandDesk desk;
    desk.openNotice(desk.sorts(1));
    desk.runOut();
    ASSERT_TRUE(desk.island->glowing());
    // Differs from the test with the preference off from the start: here a notice is already
    // unseen, and the change has to clear it at once, without a tick.
    desk.model->preferences().setIslandGlowsUntilSeen(false);
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_TRUE(desk.island->unseen().isEmpty());
}

TEST(NotchIsland, FocusHoldsPlainNoticesBackAndDropsNotes)
{
    IslandDesk desk;
    desk.focused = true;
    desk.island->show(desk.sorts(2));
    IslandDesk::settle();
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    // Held back means that it goes straight to the unseen list: no sound and no presenting, just
    // the glow.
    EXPECT_EQ(desk.island->unseen().size(), 1);
    EXPECT_TRUE(desk.island->glowing());
    EXPECT_TRUE(desk.sounds->played.isEmpty());
    EXPECT_FALSE(desk.island->presenting());

    desk.island->note(u"Weekly"_s, u"Nine files"_s);
    IslandDesk::settle();
    // A note has no files to come back to, so it is let go. The one unseen notice is still the
    // sort from before.
    EXPECT_EQ(desk.island->unseen().size(), 1);
    EXPECT_TRUE(desk.island->queue().isEmpty());

    // Quiet during Focus switched off: the notice opens.
    desk.model->preferences().setQuietDuringFocus(false);
    desk.island->show(desk.sorts(1));
    IslandDesk::settle();
    desk.ticks(1);
    EXPECT_EQ(desk.island->stage(), Stage::open);
    // The glow gives way while a notice is open, but the earlier one isn't forgotten: the single
    // unseen entry is the sort held back during Focus, not the one now on show.
    EXPECT_FALSE(desk.island->glowing());
    EXPECT_EQ(desk.island->unseen().size(), 1);
}

TEST(NotchIsland, AFullScreenWindowDropsTheWholeQueue)
{
    IslandDesk desk;
    desk.panel->fullScreen = true;
    desk.island->show(desk.sorts(1));
    desk.island->note(u"Weekly"_s, u"Nine files"_s);
    // Both notices wait until this turn of the event loop, where prepare() refuses the panel. The
    // queue is then emptied as a whole instead of being tried again notice by notice.
    IslandDesk::settle();
    EXPECT_TRUE(desk.island->queue().isEmpty());
    EXPECT_FALSE(desk.island->presenting());
    EXPECT_FALSE(desk.island->hasItem());
    desk.island->working(3);
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    // The number is kept even though the stage can't show it.
    EXPECT_EQ(desk.island->workingOn(), 3);
}

TEST(NotchIsland, WorkingWidensCountsAndNarrows)
{
    IslandDesk desk;
    desk.island->working(4);
    EXPECT_EQ(desk.island->stage(), Stage::working);
    EXPECT_TRUE(desk.panel->shown);
    desk.island->working(2);
    EXPECT_EQ(desk.island->workingOn(), 2);
    // The stage changes at once, but the panel stays in front for one more tick while the island
    // narrows. Ordering it out here would cut that off.
    desk.island->working(0);
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    EXPECT_TRUE(desk.panel->shown);
    desk.ticks(1);
    EXPECT_FALSE(desk.panel->shown);

    // Back to back with a sort: the notice opens from the narrowing island and the order-out is skipped.
    desk.island->working(1);
    desk.island->working(0);
    desk.island->show(desk.sorts(1));
    IslandDesk::settle();
    desk.ticks(1);
    EXPECT_TRUE(desk.panel->shown);
    EXPECT_EQ(desk.island->stage(), Stage::open);

    // Files still worked on when the notice closes: back to working, the notice kept.
    desk.island->working(5);
    EXPECT_EQ(desk.island->stage(), Stage::open);
    // Only one tick has passed since the cycle began, so this second one brings the notice to
    // speaking, the state runOut() starts from.
    desk.ticks(1);
    desk.runOut();
    EXPECT_EQ(desk.island->stage(), Stage::working);
    EXPECT_TRUE(desk.island->hasItem());
    // Five files are still being worked on, and the working state goes before the glow.
    EXPECT_FALSE(desk.island->glowing());
}

TEST(NotchIsland, ASortWhileOpenIsQueuedAndOpensNext)
{
    IslandDesk desk;
    desk.island->working(3);
    desk.openNotice(desk.sorts(1, u"first"_s));
    desk.island->show(desk.sorts(1, u"second"_s));
    // The open notice is no longer in the queue, so the new sort can't merge into it and waits as
    // a notice of its own.
    EXPECT_EQ(desk.island->queue().size(), 1);
    desk.ticks(NotchIsland::holdTicks + 2);
    // Three files are still being worked on, yet the stage goes to hidden and not to working,
    // because another notice is waiting to open.
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    desk.ticks(2);
    EXPECT_EQ(desk.island->stage(), Stage::open);
    EXPECT_EQ(desk.island->item()->oldName, u"second0.pdf"_s);
}

TEST(NotchIsland, DismissEndsTheHoldAtItsNextTick)
{
    IslandDesk desk;
    desk.openNotice(desk.sorts(1));
    // Doesn't close by itself: the hold notices it at the next tick and then takes the usual way
    // through the shrink. A dismissed notice counts as dealt with, so it isn't kept as unseen.
    desk.island->dismiss();
    desk.ticks(1);
    EXPECT_FALSE(desk.island->speaking());
    desk.ticks(2);
    EXPECT_TRUE(desk.island->unseen().isEmpty());
}

TEST(NotchIsland, UndoPutsTheFilesBackThroughTheModel)
{
    IslandDesk desk;
    QList<Island::Sorted> sorted;
    for (const QString &name : {u"one"_s, u"two"_s, u"three"_s}) {
        const FileUrl file = test::settledFile(desk.home, u"Downloads/%1.pdf"_s.arg(name));
        // QFile::rename() doesn't create folders, so the target folder has to exist before the
        // move.
        QDir().mkpath(desk.home.filePath(u"Downloads/Finance"_s));
        const HistoryEntry entry = desk.entry(u"Downloads/%1.pdf"_s.arg(name), u"Downloads/Finance/%1.pdf"_s.arg(name));
        // The files really are moved, as a sort would have left them, so that the undo has
        // something to bring back.
        ASSERT_TRUE(QFile::rename(file.path(), entry.to.path()));
        sorted.append({entry, FileCategory::document});
    }
    QList<HistoryEntry> entries;
    for (const auto &one : sorted)
        entries.append(one.entry);
    // The undo goes through the model, so the moves have to be in its history under the same batch
    // as the entries in the notice.
    desk.model->historyKeeping().record(entries);
    desk.openNotice(sorted);

    desk.island->undo();
    // The headline changes at once, before a single file is back. Clearing the entries is what
    // makes the notice no longer undoable.
    EXPECT_EQ(desk.island->item()->headline, u"Put 3 files back"_s);
    EXPECT_TRUE(desk.island->item()->entries.isEmpty());
    EXPECT_EQ(desk.island->lines().value(u"undoable"_s), false);
    EXPECT_EQ(desk.island->lines().value(u"headline"_s), u"Put 3 files back"_s);
    // The batch is undone newest first, one move at a time: wait for every file.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(sorted.cbegin(), sorted.cend(),
                               [](const Island::Sorted &one) { return QFile::exists(one.entry.from.path()); });
        },
        test::patience()));
    EXPECT_TRUE(desk.sounds->played.contains(std::make_pair(Cue::undo, 0)));
    // Undone, it can't be undone twice nor become unseen; show opens the History page.
    desk.island->undo();
    // With its entries gone the notice has no file to reveal, so it turns to the History page
    // instead.
    desk.island->showInFinder();
    EXPECT_EQ(desk.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    EXPECT_TRUE(desk.shownFiles.isEmpty());
    desk.runOut();
    EXPECT_TRUE(desk.island->unseen().isEmpty());

    desk.openNotice(desk.sorts(1));
    desk.island->undo();
    // One file has a wording of its own, without a number.
    EXPECT_EQ(desk.island->item()->headline, u"Put back"_s);
}

TEST(NotchIsland, ShowInFileManagerRevealsFilesStillThere)
{
    IslandDesk desk;
    const FileUrl file = test::settledFile(desk.home, u"Downloads/Finance/Bill.pdf"_s);
    HistoryEntry entry = desk.entry(u"Downloads/bill.pdf"_s, u"Downloads/Finance/Bill.pdf"_s);
    // The second entry points to a file that was never made. It still counts towards the
    // thumbnails, which don't check the disk, but showInFinder() leaves it out.
    desk.openNotice({{entry, FileCategory::invoice}, {desk.entry(u"a.pdf"_s, u"gone.pdf"_s), FileCategory::other}});
    EXPECT_EQ(desk.island->thumbnails().size(), 2);
    // Hiding names takes effect on the notice already open: its thumbnails go as well, and the
    // name line falls back to the folder.
    desk.model->preferences().setIslandShowsNames(false);
    EXPECT_TRUE(desk.island->thumbnails().isEmpty());
    EXPECT_EQ(desk.island->lines().value(u"name"_s), u"Into Finance"_s);
    desk.model->preferences().setIslandShowsNames(true);
    EXPECT_EQ(desk.island->thumbnails().first(), QUrl::fromLocalFile(file.path()));
    desk.island->showInFinder();
    EXPECT_EQ(desk.shownFiles, (QList<QUrl>{QUrl::fromLocalFile(file.path())}));
    EXPECT_TRUE(desk.island->lookedAt());
    // Revealing files leaves the application's own window alone, and the notice goes on speaking.
    EXPECT_EQ(desk.model->navigation().windowRequests(), 0);
    EXPECT_TRUE(desk.island->speaking());
}

TEST(NotchIsland, TheSampleActsOnNothing)
{
    IslandDesk desk;
    desk.island->show(desk.sorts(1));
    desk.island->showSample();
    // The sample doesn't merge into the waiting sort, nor does the sort after it merge into the
    // sample: one, two, then three in the queue. Merging would mix real files into a notice that
    // acts on nothing.
    ASSERT_EQ(desk.island->queue().size(), 2);
    EXPECT_TRUE(desk.island->queue().last().sample);
    EXPECT_EQ(desk.island->queue().last().folder, u"Finance"_s);
    EXPECT_EQ(desk.island->queue().last().category, FileCategory::receipt);
    desk.island->show(desk.sorts(1, u"after"_s));
    EXPECT_EQ(desk.island->queue().size(), 3);

    // A second desk, so that the sample is the first notice to open and nothing real stands before
    // it.
    IslandDesk lone;
    lone.island->showSample();
    IslandDesk::settle();
    lone.ticks(2);
    ASSERT_TRUE(lone.island->item()->sample);
    // Has to be made before undo(), since a spy records only the signals sent after it was
    // created. An empty spy shows that the headline changed without the model undoing anything.
    QSignalSpy undoing(&lone.model->undoing(), &Undoing::undoingChanged);
    lone.island->undo();
    EXPECT_EQ(lone.island->item()->headline, u"Put back"_s);
    EXPECT_EQ(undoing.size(), 0);
    lone.island->showInFinder();
    EXPECT_TRUE(lone.shownFiles.isEmpty());
    EXPECT_EQ(lone.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
}

TEST(NotchIsland, AnIslandThatCantBePlacedSendsItsNotesAsNotifications)
{
    IslandDesk desk;
    desk.panel->canPlace = false;
    desk.island->working(2);
    desk.island->show(desk.sorts(1));
    desk.island->note(u"A quiet week"_s, u"Nothing moved."_s);
    IslandDesk::settle();
    EXPECT_EQ(desk.island->stage(), Stage::hidden);
    EXPECT_TRUE(desk.island->queue().isEmpty());
    // placeable() is asked before prepare(), so the panel is never touched. The sort is dropped
    // without a notification; the note is the one thing posted.
    EXPECT_EQ(desk.panel->prepared, 0);
    EXPECT_EQ(desk.posted, (QList<QStringList>{{u"A quiet week"_s, u"Nothing moved."_s}}));
}

TEST(NotchIsland, TheGlowWatchFadesThePanelUnderAFullScreenWindow)
{
    IslandDesk desk;
    desk.openNotice(desk.sorts(1));
    desk.runOut();
    ASSERT_TRUE(desk.island->glowing());
    desk.panel->fullScreen = true;
    // A single tick is enough for the watch to notice the covered screen. The panel is faded, not
    // ordered out, so it can come back when the window leaves.
    desk.ticks(1);
    EXPECT_TRUE(desk.panel->faded);
    desk.panel->fullScreen = false;
    desk.ticks(1);
    EXPECT_FALSE(desk.panel->faded);
}

TEST(NotchIsland, HitRectanglesFollowThePanelAndTheGeometry)
{
    IslandDesk desk;
    // No panel has been prepared yet, so its frame is empty and there is nothing the pointer could
    // hit.
    EXPECT_TRUE(desk.island->notchRect().isEmpty());
    EXPECT_TRUE(desk.island->openRect().isEmpty());
    desk.panel->top = {ScreenTop::Kind::notch, 200, 32, 0};
    desk.island->working(1);
    // While working, the island is 40 wider than the 200 given for the notch, 20 on each side: 756
    // - 120 = 636 up to 876.
    EXPECT_EQ(desk.island->notchRect(), QRectF(756 - 120, 0, 240, 38));
    EXPECT_EQ(desk.island->openRect(), QRectF(756 - 306, 0, 612, 124));
    desk.island->working(0);
    // Lets the panel go before the top changes, so the second working() starts from a hidden
    // island.
    desk.ticks(1);
    desk.panel->top = {ScreenTop::Kind::capsule, 130, 12, 6.5};
    desk.island->working(1);
    EXPECT_TRUE(desk.island->capsule());
    // The same 40 are added to the 130 of the capsule: 170 in all, from 756 - 85 = 671.
    EXPECT_EQ(desk.island->notchRect(), QRectF(756 - 85, 0, 170, 30));
}

// Through the application model: auto-sort's run works on the island, then tells it; its Undo puts the files back;
// the weekly note comes to the island, not to the notifications.
TEST(NotchIsland, TellsOfAnArrivalsRunAndTakesItBack)
{
    IslandDesk desk(true);
    // Waits for the sorting begun at start to end. The two files are made after it, so that they
    // are sorted by the run reported below and no other.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !desk.model->arrivals().sortingArrivals(desk.downloads); }, test::patience()));
    const FileUrl bill = test::settledFile(desk.home, u"Downloads/bill.txt"_s);
    const FileUrl note = test::settledFile(desk.home, u"Downloads/note.txt"_s);
    QList<int> counts;
    QList<Stage> stages;
    QObject::connect(desk.island.get(), &NotchIsland::workingOnChanged,
                     [&] { counts.append(desk.island->workingOn()); });
    QObject::connect(desk.island.get(), &NotchIsland::stageChanged, [&] { stages.append(desk.island->stage()); });
    // Stands in for the folder watch, which is switched off on this desk.
    desk.model->arrivals().pellamArrivals(desk.downloads, QSet<FileUrl>{bill, note});
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.island->presenting(); }, test::patience()));
    // One change when the run takes up both files and one when it is done, with no countdown
    // through 1. The notice follows once the work is back at 0.
    EXPECT_EQ(counts, (QList<int>{2, 0}));
    ASSERT_FALSE(stages.isEmpty());
    // Only the first stage is fixed here: the island must show the work before anything else.
    EXPECT_EQ(stages.first(), Stage::working);
    desk.ticks(2);
    ASSERT_TRUE(desk.island->speaking());
    EXPECT_EQ(desk.island->lines().value(u"headline"_s), u"Sorted 2 files"_s);
    EXPECT_EQ(desk.island->lines().value(u"folder"_s), u"Documents"_s);
    EXPECT_FALSE(QFile::exists(bill.path()));

    desk.island->undo();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(bill.path()) && QFile::exists(note.path()); }, test::patience()));
    EXPECT_EQ(desk.island->item()->headline, u"Put 2 files back"_s);
    desk.runOut();
    // The open sound comes first and the close sound last, with the undo somewhere between.
    // Checking the ends leaves room for other sounds.
    EXPECT_EQ(desk.sounds->played.first(), std::make_pair(Cue::open, 0));
    EXPECT_TRUE(desk.sounds->played.contains(std::make_pair(Cue::undo, 0)));
    EXPECT_EQ(desk.sounds->played.last(), std::make_pair(Cue::close, 0));

    // Both sorted files have been put back by now, so another entry is recorded that still stands
    // when the weekly note is made.
    desk.model->historyKeeping().record({desk.entry(u"Downloads/a.txt"_s, u"Downloads/Documents/A.txt"_s)});
    desk.model->historyKeeping().showWeeklyNoteIfDue(QDateTime::currentDateTimeUtc(), true);
    IslandDesk::settle();
    desk.ticks(2);
    ASSERT_TRUE(desk.island->hasItem());
    EXPECT_EQ(desk.island->item()->headline, u"Your week with Quillory"_s);
    EXPECT_TRUE(desk.posted.isEmpty());
}

TEST(IslandLines, SayWhatWasSorted)
{
    IslandItem one;
    one.oldName = u"scan_0042.pdf"_s;
    one.newName = u"Electricity bill March.pdf"_s;
    one.folder = u"Finance"_s;
    one.category = FileCategory::invoice;
    // One default entry is enough: whether a notice can be undone depends on there being entries,
    // not on what they hold.
    one.entries = {HistoryEntry{}};
    IslandItem renamed = one;
    renamed.folder.reset();
    IslandItem five = one;
    five.others = 4;
    five.entries = QList<HistoryEntry>(5);
    IslandItem text;
    text.headline = u"Left alone"_s;
    // A text notice carries its detail in `newName`. The detail has dots in it, so treating it as
    // a file name and taking off an extension would cut the sentence.
    text.newName = u"Left as it was. Review Names First shows it."_s;
    // Copied from `five`, so the names, the folder and `others` stay while the entries go. That is
    // why it still shows a file name but offers neither undo nor thumbnails.
    IslandItem undone = five;
    undone.entries.clear();
    undone.headline = u"Put 5 files back"_s;
    IslandItem dotted = one;
    // The only dot is the first character, so taking off an extension would leave an empty name.
    dotted.newName = u".hidden"_s;

    struct Case
    {
        const char *what;
        IslandItem item;
        bool showsNames;
        QString headline, name, oldName, folder;
        bool undoable;
        // At most three, however many files there are: five entries give 3, one gives 1. With
        // names hidden there are none.
        qsizetype thumbnails;
    };
    const Case cases[] = {
        {"moved, names hidden", one, false, u"Sorted a file"_s, u"Into Finance"_s, {}, u"Finance"_s, true, 0},
        {"moved, names shown", one, true, u"Sorted a file"_s, u"Electricity bill March"_s, u"scan_0042"_s, u"Finance"_s,
         true, 1},
        {"renamed only, names hidden", renamed, false, u"Sorted a file"_s, u"Named and put away"_s, {}, {}, true, 0},
        {"five files", five, true, u"Sorted 5 files"_s, u"Electricity bill March"_s, u"scan_0042"_s, u"Finance"_s, true,
         3},
        {"a text notice keeps its whole detail",
         text,
         false,
         u"Left alone"_s,
         u"Left as it was. Review Names First shows it."_s,
         {},
         {},
         false,
         0},
        {"undone shows names whatever the choice", undone, false, u"Put 5 files back"_s, u"Electricity bill March"_s,
         u"scan_0042"_s, u"Finance"_s, false, 0},
        {"a leading dot is no extension", dotted, true, u"Sorted a file"_s, u".hidden"_s, u"scan_0042"_s, u"Finance"_s,
         true, 1},
    };
    for (const Case &each : cases) {
        // Adds the case's description to each failure below, which would otherwise point at the
        // same line for all the cases.
        SCOPED_TRACE(each.what);
        const IslandLines lines = IslandLines::of(each.item, each.showsNames);
        EXPECT_EQ(lines.headline, each.headline);
        EXPECT_EQ(lines.name, each.name);
        EXPECT_EQ(lines.oldName, each.oldName);
        EXPECT_EQ(lines.folder, each.folder);
        EXPECT_EQ(lines.undoable, each.undoable);
        EXPECT_EQ(lines.thumbnails.size(), each.thumbnails);
    }
}
