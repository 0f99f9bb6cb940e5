// The folder card, the tile peek, the keepsake button and the detail pieces: their rules over a test model, then the
// real QML offscreen.
#include "CardFixture.h"

#include "Model/CardGeometry.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Outside/Haptics.h"
#include "Screens/FolderView/Card/FolderCardModel.h"
#include "Screens/FolderView/Card/KeepsakeButtonModel.h"
#include "Screens/FolderView/Card/NameChange.h"
#include "Screens/FolderView/Card/TilePeekModel.h"

#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Cue = SoundPlayer::Cue;

// Flattens a menu so that a whole one compares in a single expectation. Dividers become a dash,
// which puts their number and position under test too.
QStringList titles(const QVariantList &menu)
{
    QStringList shown;
    for (const QVariant &entry : menu) {
        const QVariantMap map = entry.toMap();
        shown.append(map.value(u"divider"_s).toBool() ? u"—"_s : map.value(u"title"_s).toString());
    }
    return shown;
}

// Reads an "empty" tile with its filled flag set as "slot". That keeps the place held for a file
// still in the air apart from the clear tile of a card with no files.
QStringList kinds(const QVariantList &tiles)
{
    QStringList shown;
    for (const QVariant &tile : tiles) {
        const QVariantMap map = tile.toMap();
        const QString kind = map.value(u"kind"_s).toString();
        shown.append(kind == u"empty"_s && map.value(u"filled"_s).toBool() ? u"slot"_s : kind);
    }
    return shown;
}

class CardTest : public testing::Test, public test::CardFixture
{
protected:
    // Each call makes a separate model over the same page, so a test can hold two for one card,
    // one from before a change and one from after. The model must go before the fixture's page, as
    // it does when kept in the test body.
    std::unique_ptr<FolderCardModel> card(const QString &id, bool grid = false)
    {
        auto made = std::make_unique<FolderCardModel>();
        made->setPage(page.get());
        made->setCardId(id);
        made->setGrid(grid);
        return made;
    }
    // Takeoffs and landings are kept by the folder's deck, not by a card model, so whatever is
    // counted here reaches the models already showing that card.
    CardTally &tally(const QString &id) { return *model->folderPages().deck(folder).tally(id); }
};

TEST(CardSlots, RowsAndGridsFitTheirWidth)
{
    using CardGeometry::Kind;
    // A row is cut to what its width holds: 12 files in 200 give 5. A grid 200 wide is cut at 49,
    // which is seven rows of its seven columns. With no files, or a width too small for one tile,
    // a slot still remains; a grid only 10 wide still shows its 3 files.
    const struct
    {
        Kind kind;
        double width;
        int total;
        int shown;
    } cases[] = {
        {Kind::row, 200, 12, 5},   {Kind::row, 200, 2, 2},    {Kind::row, 200, 0, 1},  {Kind::row, 20, 9, 1},
        {Kind::grid, 200, 60, 49}, {Kind::grid, 200, 10, 10}, {Kind::grid, 200, 0, 1}, {Kind::grid, 10, 3, 3},
    };
    for (const auto &each : cases)
        EXPECT_EQ(CardGeometry::shownSlots(each.kind, each.width, each.total), each.shown)
            << each.width << " wide, " << each.total << " files";
    EXPECT_EQ(CardGeometry::gridColumns(200), 7);
}

TEST_F(CardTest, CountsColoursAndSlotsFollowTheSort)
{
    const Proposal a = waiting(u"a.pdf"_s, u"Finance"_s), b = waiting(u"b.pdf"_s, u"Finance"_s);
    show({a, b});
    // Made once and kept through the later show() calls, so the expectations below also check that
    // a living model follows the page.
    const auto finance = card(u"Finance"_s);
    // Two waiting: the count is the total, muted; two faded tiles; no seal.
    EXPECT_EQ(finance->count(), 2);
    EXPECT_FALSE(finance->counting());
    EXPECT_FALSE(finance->sealed());
    EXPECT_EQ(kinds(finance->tiles()), (QStringList{u"waiting"_s, u"waiting"_s}));
    EXPECT_EQ(finance->accessibleLabel(), u"Finance, 2 files"_s);

    // Mid-sort: five files, two in the air, three landed.
    QList<SortedFile> done;
    for (const QString &name : {u"1.pdf"_s, u"2.pdf"_s, u"3.pdf"_s, u"4.pdf"_s, u"5.pdf"_s})
        done.append(sorted(name, u"Finance"_s, u"Finance"_s));
    // Files in the air are already in the sorted list, so the count is that list less the
    // takeoffs: 5 - 2 = 3. The two missing ones appear as slots after the landed tiles.
    for (int flying = 0; flying < 2; ++flying)
        tally(u"Finance"_s).takeOff();
    show({}, done, true);
    EXPECT_TRUE(finance->counting());
    EXPECT_EQ(finance->count(), 3);
    EXPECT_EQ(kinds(finance->tiles()), (QStringList{u"landed"_s, u"landed"_s, u"landed"_s, u"slot"_s, u"slot"_s}));
    // Nothing waits any more, yet two files are still flying, so the card is not done.
    EXPECT_FALSE(finance->done());

    // An empty card keeps one clear slot and counts 0.
    const auto empty = card(u"Nothing here"_s);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(kinds(empty->tiles()), QStringList{u"empty"_s});
}

// Walks two files from waiting to landed while the sort runs, then ends the sort.
TEST_F(CardTest, TheLastLandingDuringASortBloomsOnce)
{
    show({waiting(u"a.pdf"_s, u"Finance"_s), waiting(u"b.pdf"_s, u"Finance"_s)});
    const auto finance = card(u"Finance"_s);
    // The tap count is shared by the whole process and other tests may have raised it, so only the
    // difference is compared.
    const int tapsBefore = Haptics::taps();
    tally(u"Finance"_s).takeOff();
    tally(u"Finance"_s).takeOff();
    // Both files are listed as sorted while both are still in the air, so the landings alone
    // decide when the card is finished.
    show({}, {sorted(u"a.pdf"_s, u"Finance"_s, u"Finance"_s), sorted(u"b.pdf"_s, u"Finance"_s, u"Finance"_s)}, true);
    tally(u"Finance"_s).land();
    EXPECT_EQ(finance->bloomed(), 0);
    EXPECT_FALSE(finance->sealed());
    // Moving the clock gives the last landing its own time, so the haptics check cannot pass on
    // the time of the first one.
    now = now.addSecs(3);
    tally(u"Finance"_s).land();
    EXPECT_EQ(finance->bloomed(), 1);
    EXPECT_TRUE(finance->sealed());
    // Stamping holds only while the sort is running; once it ends, the seal stays and the stamping
    // stops.
    EXPECT_TRUE(finance->stamping());
    EXPECT_EQ(sounds->played, (QList<std::pair<Cue, int>>{{Cue::seal, 0}}));
    EXPECT_EQ(Haptics::last(), now);
    EXPECT_EQ(Haptics::taps(), tapsBefore + 1);
    // The sort ending, and later changes, bloom nothing more.
    show({}, {sorted(u"a.pdf"_s, u"Finance"_s, u"Finance"_s), sorted(u"b.pdf"_s, u"Finance"_s, u"Finance"_s)});
    EXPECT_EQ(finance->bloomed(), 1);
    EXPECT_TRUE(finance->sealed());
    EXPECT_FALSE(finance->stamping());
    EXPECT_EQ(sounds->played.size(), 1);
}

TEST_F(CardTest, DoneOutsideASortOrWhenFirstShownNeverBlooms)
{
    const Proposal left = waiting(u"a.pdf"_s, u"Finance"_s);
    const SortedFile landed = sorted(u"b.pdf"_s, u"Finance"_s, u"Finance"_s);
    show({left}, {landed});
    const auto finance = card(u"Finance"_s);
    // Skipping the only waiting file leaves just the sorted one, so the card becomes done with no
    // landing and no sort running.
    model->folderPages().skip(left, folder);
    EXPECT_TRUE(finance->done());
    EXPECT_TRUE(finance->sealed());
    // This model meets the card already finished. It must take that as its starting point and not
    // as a change to celebrate.
    const auto shownDone = card(u"Finance"_s);
    EXPECT_EQ(finance->bloomed(), 0);
    EXPECT_EQ(shownDone->bloomed(), 0);
    EXPECT_TRUE(sounds->played.isEmpty());
}

TEST_F(CardTest, TheDuplicatesCardNeverLightsSealsOrTakesDrops)
{
    const Proposal copy = waiting(u"copy.pdf"_s, u"Duplicates"_s);
    const Proposal bill = waiting(u"bill.pdf"_s, u"Finance"_s);
    show({copy, bill});
    const auto duplicates = card(u"Duplicates"_s);
    EXPECT_EQ(duplicates->title(), u"Duplicates"_s);
    EXPECT_EQ(duplicates->symbol(), u"trash"_s);
    // Marks a drag from inside as under way, the condition that lights an ordinary card. Without
    // it the card would stay unlit whichever card it was, and the next expectation would prove
    // nothing.
    model->folderPages().setDraggingInside(now.addSecs(30));
    duplicates->dragEntered();
    EXPECT_FALSE(duplicates->receiving());
    // The bill is waiting in this folder, so an unknown file is not the reason for the refusal.
    // The group checked next shows that the refused drop moved nothing.
    EXPECT_FALSE(duplicates->drop({QUrl::fromLocalFile(bill.original().path())}));
    EXPECT_EQ(model->folderPages().state(folder).groups.value(bill.original()), u"Finance"_s);
    // Sorted to the end, it still shows the bin, never the seal.
    show({}, {sorted(u"copy.pdf"_s, u"Duplicates"_s, u"Duplicates"_s)}, true);
    // Done and sealed part ways here: the files are all sorted, but this card never turns that
    // into a seal.
    EXPECT_TRUE(duplicates->done());
    EXPECT_FALSE(duplicates->sealed());
    EXPECT_EQ(duplicates->symbol(), u"trash"_s);
}

TEST_F(CardTest, DragsFromInsideLightTheCardAndDropsMoveThroughTheModel)
{
    const Proposal bill = waiting(u"bill.pdf"_s, u"Finance"_s);
    const Proposal note = waiting(u"note.txt"_s, u"Documents"_s);
    show({bill, note});
    const auto finance = card(u"Finance"_s);
    const auto documents = card(u"Documents"_s);
    // A drag from another program leaves the card unlit.
    finance->dragEntered();
    EXPECT_FALSE(finance->receiving());
    // A tile's drag counts for 30 seconds on the page's clock.
    documents->dragStarted();
    EXPECT_EQ(model->folderPages().draggingInside(), now.addSecs(30));
    finance->dragEntered();
    EXPECT_TRUE(finance->receiving());
    finance->dragLeft();
    EXPECT_FALSE(finance->receiving());
    // A file not waiting here changes nothing; a waiting one moves.
    EXPECT_FALSE(finance->drop({QUrl::fromLocalFile(home.filePath(u"elsewhere.pdf"_s))}));
    EXPECT_TRUE(finance->drop({QUrl::fromLocalFile(note.original().path())}));
    EXPECT_EQ(model->folderPages().state(folder).groups.value(note.original()), u"Finance"_s);
    // An accepted drop ends the drag at once and does not wait for the 30 seconds to run out.
    EXPECT_FALSE(model->folderPages().draggingInside());
    // Off a folder page every drop is refused.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    // The bill still waits in the folder, so it is not refused for being unknown.
    EXPECT_FALSE(documents->drop({QUrl::fromLocalFile(bill.original().path())}));
}

TEST_F(CardTest, TheMenuOffersWhatTheCardCanDo)
{
    const QString open = u"Open Card"_s, show_ = u"Open in File Manager"_s, leave = u"Leave These Where They Are"_s;
    const Proposal one = waiting(u"one.pdf"_s, u"Finance"_s);
    const Proposal two = waiting(u"two.pdf"_s, u"Documents"_s), three = waiting(u"three.pdf"_s, u"Documents"_s);
    // Writing this file also makes the Receipts folder on disk. The waiting files lie directly in
    // Downloads, so Finance and Documents have no folder yet and their menus lack the file manager
    // entry.
    const SortedFile kept = sorted(u"kept.pdf"_s, u"Receipts"_s, u"Receipts"_s);
    show({one, two, three}, {kept});
    const struct
    {
        QString card;
        bool onFolderPage;
        QStringList menu;
    } cases[] = {
        {u"Finance"_s, true, {open, u"—"_s, u"Sort Just This File"_s, leave}},
        {u"Documents"_s, true, {open, u"—"_s, u"Sort Just These 2"_s, leave}},
        {u"Receipts"_s, true, {open, show_}},
        {u"Documents"_s, false, {open}},
        {u"Receipts"_s, false, {open}},
    };
    for (const auto &each : cases) {
        // The selection is set before the card is made. Away from the folder page even a card with
        // waiting files, or with a real folder, offers nothing but opening it.
        model->navigation().setSelection(each.onFolderPage ? SidebarItem::folderPage(folder)
                                                           : SidebarItem::page(SidebarItem::Page::history));
        EXPECT_EQ(titles(card(each.card)->menu()), each.menu) << each.card.toStdString();
    }
    // The last case left history selected, where leaving files is not offered.
    model->navigation().setSelection(SidebarItem::folderPage(folder));
    const auto documents = card(u"Documents"_s);
    documents->trigger(u"open"_s);
    EXPECT_EQ(model->folderPages().openGroup(), u"Documents"_s);
    // Both Documents files drop out of the proposals together; the Finance one stays.
    documents->trigger(u"leave"_s);
    EXPECT_TRUE(model->folderPages().state(folder).proposals == QList<Proposal>{one});
}

TEST_F(CardTest, OpenInFileManagerGoesToTheCardsRealFolder)
{
    // Settings are read, changed and set back as a whole. The custom name makes the folder on disk
    // Money, so a path built from the card's own id could point elsewhere.
    auto settings = model->preferences().settings();
    settings.folderNames.insert(u"Finance"_s, u"Money"_s);
    model->preferences().setSettings(settings);
    const QString money = home.filePath(u"Downloads/Money"_s);

    // Planned only, its folder not made yet: no entry.
    const Proposal bill = waiting(u"bill.pdf"_s, u"Money"_s);
    show({bill});
    const auto finance = card(model->folderPages().group(bill.destinationFolder));
    EXPECT_EQ(finance->title(), u"Money"_s);
    EXPECT_FALSE(finance->destination());
    EXPECT_FALSE(titles(finance->menu()).contains(u"Open in File Manager"_s));

    // The folder exists: the planned destination, never the watched folder plus the card's id.
    ASSERT_TRUE(QDir().mkpath(money));
    show({bill});
    EXPECT_EQ(finance->destination(), money);

    // Once a file is sorted, the folder that holds it.
    const SortedFile paid = sorted(u"paid.pdf"_s, u"Money"_s, finance->cardId());
    show({}, {paid});
    EXPECT_EQ(finance->destination(), money);
    finance->trigger(u"showFolder"_s);
    // The fixture records the request and starts no program. The folder is passed as a fully
    // encoded file URL.
    EXPECT_EQ(started, QStringList{u"xdg-open "_s + QUrl::fromLocalFile(money).toString(QUrl::FullyEncoded)});

    // A file where the folder should be is never handed to its program.
    QDir(money).removeRecursively();
    home.write(u"Downloads/Money"_s, "not a folder");
    // Drops the earlier request, so an empty list speaks for the next trigger alone.
    started.clear();
    finance->trigger(u"showFolder"_s);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(CardTest, SmallWidthChangesKeepTheSlotsButTheFrameFollows)
{
    QList<Proposal> many;
    for (int index = 0; index < 12; ++index)
        many.append(waiting(u"file %1.pdf"_s.arg(index), u"Finance"_s));
    show(many);
    const auto finance = card(u"Finance"_s);
    EXPECT_EQ(finance->tiles().size(), 5);
    // The extra 0.4 does not reach width(), from which the slots are counted, so the tiles stay
    // put. The deck still receives the exact frame.
    finance->place(QRectF(10, 20, 200.4, 90));
    EXPECT_EQ(finance->width(), 200);
    EXPECT_EQ(model->folderPages().deck(folder).cardFrames().value(u"Finance"_s), QRectF(10, 20, 200.4, 90));
    // A real change does count: 243 wide gives 7 slots for the twelve files, where 200 gave 5.
    finance->place(QRectF(10, 20, 243, 90));
    EXPECT_EQ(finance->tiles().size(), 7);
    finance->setGrid(true);
    finance->place(QRectF(0, 0, 200, 200));
    // A grid 200 wide has room for 49, so all twelve files show. The deck learns the new kind as
    // well as the frame.
    EXPECT_EQ(finance->tiles().size(), 12);
    EXPECT_EQ(model->folderPages().deck(folder).cardKinds().value(u"Finance"_s), CardGeometry::Kind::grid);
}

class PeekTest : public testing::Test, public test::CardFixture
{
protected:
    // Stands for one tile: the file it shows, and whether that file is still waiting or already
    // sorted.
    std::unique_ptr<TilePeekModel> peek(const FileUrl &file, bool isWaiting)
    {
        auto made = std::make_unique<TilePeekModel>();
        made->setPage(page.get());
        made->setUrl(QUrl::fromLocalFile(file.path()));
        made->setWaiting(isWaiting);
        return made;
    }
};

TEST_F(PeekTest, APeekOpensAfterTheRestAndNeverBefore)
{
    const Proposal bill = waiting(u"scan 1.pdf"_s, u"Finance"_s, u"Invoice 2026-05.pdf"_s);
    show({bill});
    const auto tile = peek(bill.original(), true);
    tile->enter();
    // The hover is noted on entering, before any peek opens.
    EXPECT_EQ(model->folderPages().hoveredFile(), bill.original());
    now = now.addMSecs(500);
    tile->check();
    EXPECT_FALSE(tile->peeking());
    tile->leave();
    // By now 1000 ms have passed since the tile was entered, more than the 600 that suffice below.
    // The peek must still stay shut, because leaving cancelled that rest.
    now = now.addMSecs(500);
    tile->check();
    EXPECT_FALSE(tile->peeking());
    EXPECT_FALSE(model->folderPages().hoveredFile());

    // Entering again starts a new rest from zero.
    tile->enter();
    now = now.addMSecs(600);
    tile->check();
    EXPECT_TRUE(tile->peeking());
    tile->leave();
    EXPECT_FALSE(tile->peeking());
}

TEST_F(PeekTest, LeavingATileLeavesAnotherTilesHoverAlone)
{
    const Proposal a = waiting(u"a.pdf"_s, u"Finance"_s), b = waiting(u"b.pdf"_s, u"Finance"_s);
    show({a, b});
    const auto first = peek(a.original(), true), second = peek(b.original(), true);
    first->enter();
    second->enter();
    // The second tile was entered before the first was left, as can happen when the pointer
    // crosses between neighbours. A tile may clear the hover only while it still names its own
    // file.
    first->leave();
    EXPECT_EQ(model->folderPages().hoveredFile(), b.original());
}

TEST_F(PeekTest, NamesMenusAndCopyName)
{
    const Proposal bill = waiting(u"scan 1.pdf"_s, u"Finance"_s, u"Invoice 2026-05.pdf"_s);
    const SortedFile landed = sorted(u"Receipt.pdf"_s, u"Finance"_s, u"Finance"_s);
    show({bill}, {landed});
    // A landed tile is found by where its file lies now, a waiting one by the file's original
    // place.
    const auto waitingTile = peek(bill.original(), true), landedTile = peek(landed.id, false);
    EXPECT_EQ(waitingTile->name(), u"Invoice 2026-05.pdf"_s);
    EXPECT_EQ(landedTile->name(), u"Receipt.pdf"_s);
    const QStringList three{u"Look"_s, u"Show in File Manager"_s, u"Copy Name"_s};
    EXPECT_EQ(titles(landedTile->menu()), three);
    EXPECT_EQ(titles(waitingTile->menu()), (three + QStringList{u"—"_s, u"Leave It Where It Is"_s}));
    // Away from the folder page the divider and the entry for leaving the file both go; the other
    // three remain.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(titles(waitingTile->menu()), three);
    model->navigation().setSelection(SidebarItem::folderPage(folder));

    waitingTile->trigger(u"copy"_s);
    // The tile shows the proposed name, but what is copied is the name the file has on disk today.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"scan 1.pdf"_s);
    waitingTile->trigger(u"look"_s);
    ASSERT_TRUE(model->closerLooks().previewing());
    EXPECT_EQ(model->closerLooks().previewing()->shownUrl(), QUrl::fromLocalFile(bill.original().path()));
    // No file manager on the bus: the file's folder opens instead.
    waitingTile->trigger(u"show"_s);
    // The fixture's bus name belongs to no open connection, so the request falls back to xdg-open
    // with the file's folder, this time with a slash at the end.
    EXPECT_EQ(started,
              QStringList{u"xdg-open "_s + QUrl::fromLocalFile(folder.path() + u'/').toString(QUrl::FullyEncoded)});
    waitingTile->trigger(u"leave"_s);
    EXPECT_TRUE(model->folderPages().state(folder).proposals.isEmpty());
}

TEST_F(CardTest, KeepsakeKeyTellsFilmAndJournalApartAndOneAtATime)
{
    const QUrl paris = QUrl::fromLocalFile(u"/srv/ann/Events/2024-05 Paris"_s);
    KeepsakeButtonModel reel, journal, other;
    // The pills share one Keepsakes object, which is how each learns that another keepsake is
    // being made. The reel never sets a kind, so it also covers the default.
    for (KeepsakeButtonModel *pill : {&reel, &journal, &other})
        pill->setKeepsakes(&model->keepsakes());
    reel.setFolder(paris);
    journal.setFolder(paris);
    journal.setKind(u"journal"_s);
    other.setFolder(QUrl::fromLocalFile(u"/srv/ann/Events/2023-08 Rome"_s));
    EXPECT_EQ(reel.text(), u"Highlight Reel"_s);
    EXPECT_EQ(journal.text(), u"Journal"_s);
    EXPECT_EQ(journal.symbol(), u"book.closed"_s);
    EXPECT_EQ(reel.symbol(), u"film"_s);
    // The key is the folder's path with the kind added, so a film and a journal of the same event
    // do not count as the same keepsake.
    EXPECT_EQ(KeepsakeButtonModel::key(u"reel"_s, paris).toLocalFile(), u"/srv/ann/Events/2024-05 Paris/reel"_s);

    // The pills as each change of the marker finds them; a keepsake that fails at once may come and go within make().
    struct Seen
    {
        std::optional<FileUrl> making;
        bool reelBusy, journalBusy, journalBlocked, otherBlocked;
    };
    const Keepsakes &keepsakes = model->keepsakes();
    const FileUrl reelKey = FileUrl::fromPath(KeepsakeButtonModel::key(u"reel"_s, paris).toLocalFile());
    QList<Seen> seen;
    // Declared after the pills and the list, so it is destroyed before them. The connection ends
    // with it, and the lambda cannot run on locals that are gone.
    QObject context;
    QObject::connect(&keepsakes, &Keepsakes::makingKeepsakeChanged, &context, [&] {
        // Taken inside the signal, because by the time make() returns the marker may already be
        // clear again.
        seen.append({keepsakes.makingKeepsake(), reel.busy(), journal.busy(), journal.blocked(), other.blocked()});
        if (keepsakes.makingKeepsake() == reelKey)
            journal.make(); // dropped: the film is being made
    });
    reel.make();
    // Two changes are expected, the marker being set and being cleared. Had the nested journal
    // request been accepted or queued, the marker would have named the journal as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, test::patience()));
    EXPECT_EQ(seen[0].making, reelKey);
    // Busy means this pill's own keepsake is being made; blocked means another one is, even one
    // for a different folder.
    EXPECT_TRUE(seen[0].reelBusy);
    EXPECT_FALSE(seen[0].journalBusy);
    EXPECT_TRUE(seen[0].journalBlocked);
    EXPECT_TRUE(seen[0].otherBlocked);
    EXPECT_EQ(seen[1].making, std::nullopt) << "the journal asked for meanwhile was dropped";
    // The same request that was dropped earlier is taken now that the marker is clear, and adds
    // the third and fourth changes.
    journal.make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 4; }, test::patience()));
    EXPECT_EQ(seen[2].making, FileUrl::fromPath(KeepsakeButtonModel::key(u"journal"_s, paris).toLocalFile()));
    EXPECT_EQ(seen[3].making, std::nullopt);
}

TEST(NameChanges, ARenameShowsBothNamesAKeptNameSaysSo)
{
    const FileUrl file = FileUrl::fromPath(u"/srv/ann/Downloads/scan 1.pdf"_s);
    // No destination folder: the file is renamed where it is. The next proposal is the reverse, a
    // new folder with the old name, and only that one sets the last field of Names.
    const Proposal renames(file, u"Invoice 2026-05.pdf"_s, std::nullopt, FileCategory::invoice, {},
                           Proposal::Source::basicRules, std::nullopt);
    const Proposal keeps(file, u"scan 1.pdf"_s, FileUrl::fromPath(u"/srv/ann/Downloads/Finance"_s),
                         FileCategory::invoice, {}, Proposal::Source::basicRules, std::nullopt);
    EXPECT_EQ(NameChange::of(renames), (NameChange::Names{u"scan 1.pdf"_s, u"Invoice 2026-05.pdf"_s, false}));
    EXPECT_EQ(NameChange::of(keeps), (NameChange::Names{u"scan 1.pdf"_s, u"scan 1.pdf"_s, true}));
    // The fixed labels are there without a page or a file.
    NameChange view;
    EXPECT_EQ(view.sameName(), u"Name stays the same \u2014 only the folder changes"_s);
    EXPECT_EQ(view.beforeLabel(), u"Before"_s);
}

// The real QML offscreen: FolderCard, TilePeek and the detail pieces over the test page.

class CardQmlTest : public CardTest
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    // Puts the imports in front, so a test passes only the item itself. A failure is recorded and
    // null returned, because gtest's ASSERT macros need a void function; callers assert on the
    // result. The window owns the item, and a second load replaces both.
    QQuickItem *load(const QByteArray &qml, const QVariantMap &properties)
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam\n" + qml, QUrl(u"qrc:/card-test.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        auto *made = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!made) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        made->setParent(window.get());
        made->setParentItem(window->contentItem());
        window->resize(420, 320);
        window->show();
        return made;
    }
    // Looks among shown items only, so a null result covers an item that is hidden as well as one
    // never made.
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    int count(const QString &name) const { return int(test::shownNamed(window->contentItem(), name).size()); }

    std::unique_ptr<QQuickWindow> window;
};

TEST_F(CardQmlTest, TheCardDrawsItsStateAndReportsItsFrame)
{
    show({waiting(u"a.pdf"_s, u"Finance"_s), waiting(u"b.pdf"_s, u"Finance"_s)});
    // The card sits inside a plain root that also serves as its studio, so the frame it reports
    // can be compared with its x and y. The alias lets the test reach it.
    QQuickItem *root = load("Item { property alias card: card\n"
                            "FolderCard { id: card; x: 30; y: 40; width: 220 } }",
                            {});
    ASSERT_TRUE(root);
    QQuickItem *cardItem = root->property("card").value<QQuickItem *>();
    ASSERT_TRUE(cardItem);
    cardItem->setProperty("page", QVariant::fromValue<QObject *>(page.get()));
    cardItem->setProperty("cardId", u"Finance"_s);
    cardItem->setProperty("studio", QVariant::fromValue<QObject *>(root));
    // The frame may arrive after the properties are set, so it is polled for and not read once.
    QTRY_COMPARE_WITH_TIMEOUT(model->folderPages().deck(folder).cardFrames().value(u"Finance"_s).topLeft(),
                              QPointF(30, 40), test::patience());
    EXPECT_EQ(model->folderPages().deck(folder).cardFrames().value(u"Finance"_s).width(), 220);
    QTRY_VERIFY_WITH_TIMEOUT(find(u"cardTitle"_s), test::patience());
    EXPECT_EQ(find(u"cardTitle"_s)->property("text").toString(), u"Finance"_s);
    EXPECT_EQ(count(u"cardSlot"_s), 2);
    EXPECT_FALSE(find(u"cardSeal"_s));
    EXPECT_FALSE(find(u"cardFocus"_s));
    model->folderPages().setFocusedCard(u"Finance"_s);
    EXPECT_TRUE(find(u"cardFocus"_s));
    // Only the position changes here, so the frame has to follow moves as well as changes of size.
    cardItem->setX(60);
    QTRY_COMPARE_WITH_TIMEOUT(model->folderPages().deck(folder).cardFrames().value(u"Finance"_s).left(), 60,
                              test::patience());
}

TEST_F(CardQmlTest, TheNoticeShowsOnlyTheButtonsItHas)
{
    QQuickItem *notice = load("Notice { width: 380; symbol: \"bolt\"; text: \"<b>Plain</b> words\" }", {});
    ASSERT_TRUE(notice);
    EXPECT_EQ(find(u"noticeText"_s)->property("text").toString(), u"<b>Plain</b> words"_s);
    EXPECT_FALSE(find(u"noticeAction"_s));
    EXPECT_FALSE(find(u"noticeDismiss"_s));
    // The flag alone shows no button; it also needs a title. The dismiss button below needs only
    // its flag.
    notice->setProperty("hasAction", true);
    EXPECT_FALSE(find(u"noticeAction"_s));
    notice->setProperty("actionTitle", u"Undo"_s);
    EXPECT_TRUE(find(u"noticeAction"_s));
    notice->setProperty("hasDismiss", true);
    EXPECT_TRUE(find(u"noticeDismiss"_s));
}

TEST_F(CardQmlTest, TheNameViewShowsTheNewNameOrSaysItStays)
{
    const Proposal renames = waiting(u"scan 1.pdf"_s, u"Finance"_s, u"Invoice 2026-05.pdf"_s);
    const Proposal keeps = waiting(u"notes.txt"_s, u"Documents"_s);
    show({renames, keeps});
    QQuickItem *view = load("NameChangeView { width: 360 }", {});
    ASSERT_TRUE(view);
    // The view is created with neither page nor file and has to fill itself in as they arrive.
    view->setProperty("page", QVariant::fromValue<QObject *>(page.get()));
    view->setProperty("url", QUrl::fromLocalFile(renames.original().path()));
    EXPECT_EQ(find(u"nameAfter"_s)->property("text").toString(), u"Invoice 2026-05.pdf"_s);
    EXPECT_EQ(find(u"nameBefore"_s)->property("text").toString(), u"scan 1.pdf"_s);
    EXPECT_FALSE(find(u"nameStays"_s));
    // The same view is pointed at a file that keeps its name, so the new name must give way to the
    // line saying that it stays.
    view->setProperty("url", QUrl::fromLocalFile(keeps.original().path()));
    EXPECT_FALSE(find(u"nameAfter"_s));
    EXPECT_TRUE(find(u"nameStays"_s));
}

} // namespace
