/*
 * Runs the queue of closer looks, the explanations and the file viewer against a test model whose
 * engine is scripted and whose clock the tests move by hand. In the queue tests a page of
 * proposals is shown, lookCloser queues its files, finished looks gather in closerDone, and a
 * clock tick merges them into the folder's state. The tests read that state back through
 * folderPages. An open viewer holds the queue, so preview and closePreview also decide when looks
 * start. The viewer tests use made-up paths and check the value of previewing together with the
 * spring named while its change signal is sent.
 */
#include "Model/CloserLooks.h"

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "ScriptedPage.h"

#include "Support/Patience.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

using test::files;
using test::Page;

// closerLeft counts everything not yet merged: files in the queue, looks that run and finished
// looks waiting for the clock. No tick comes in this test, so a and b stay in the count to the
// end.
TEST(CloserLooks, QueueAppendsOnlyNewFilesAndCountsWhatIsLeft)
{
    Page page;
    AppModel &model = *page.model;
    CloserLooks &looks = model.closerLooks();
    const FileUrl folder = page.folder(u"w"_s);
    const auto file = [&](const QString &name) { return folder.appending(name); };
    // Two looks finish; their merge waits for the clock.
    page.show(folder, {page.proposal(file(u"a"_s)), page.proposal(file(u"b"_s))});
    looks.lookCloser(folder);
    // Both looks are finished but unmerged here, which is the state the later counts build on: two
    // done plus three queued gives 5, and two done plus six queued gives 8.
    page.waitUntil([&] { return looks.closerDone().value(folder).size() == 2; });
    EXPECT_EQ(looks.lookingNow(), 0);

    // While the viewer is open no queued look starts, so the queue can be read as it grows.
    looks.preview(file(u"z"_s));
    page.show(folder, {page.proposal(file(u"c"_s)), page.proposal(file(u"d"_s)), page.proposal(file(u"e"_s))});
    looks.lookCloser(folder);
    EXPECT_EQ(model.folderPages().states().value(folder).closerLeft, 5);
    // c is queued already and isn't added twice, while f, g and h go on the end. i is proposed
    // with false and stays out. d and e have left the page but keep their places until the queue
    // reaches them.
    page.show(folder, {page.proposal(file(u"c"_s)), page.proposal(file(u"f"_s)), page.proposal(file(u"g"_s)),
                       page.proposal(file(u"h"_s)), page.proposal(file(u"i"_s), false)});
    looks.lookCloser(folder);
    EXPECT_EQ(looks.closerLooks().value(folder),
              (QList<FileUrl>{file(u"c"_s), file(u"d"_s), file(u"e"_s), file(u"f"_s), file(u"g"_s), file(u"h"_s)}));
    EXPECT_EQ(model.folderPages().states().value(folder).closerLeft, 8);
    EXPECT_EQ(page.script.sharpened.size(), 2); // the open viewer started nothing

    // Closing the viewer starts two at once; d and e left the page and are dropped on the way.
    page.script.holdsLooks = true;
    // c starts, d and e are passed over, and f takes the second place. The count falls from 8 to
    // 6: c and f running, g and h queued, a and b still unmerged.
    looks.closePreview();
    EXPECT_EQ(looks.lookingNow(), 2);
    // The looks count as running as soon as the viewer closes, but the script's own record of them
    // has to be waited for.
    page.waitUntil([&] { return page.script.sharpened.size() == 4; });
    EXPECT_EQ(page.script.sharpened.mid(2), (QList<FileUrl>{file(u"c"_s), file(u"f"_s)}));
    EXPECT_EQ(model.folderPages().states().value(folder).closerLeft, 6);
    looks.closePreview(); // none again pumps nothing
    EXPECT_EQ(looks.lookingNow(), 2);
}

// Queue order alone doesn't decide what starts: o was queued first, yet s1 of the folder on screen
// goes ahead of it, and s2 has to wait because only one look runs at a time here.
TEST(CloserLooks, TheShownFolderFirstAndOneAtATimeWhenEasyGoing)
{
    Page page({}, true);
    AppModel &model = *page.model;
    CloserLooks &looks = model.closerLooks();
    const FileUrl other = page.folder(u"other"_s), shown = page.folder(u"shown"_s);
    model.watchedFolders().setFolders({other, shown});
    page.script.holdsLooks = true;
    // A page that isn't a folder's is selected before anything is queued, so that the first look
    // has no shown folder to start for.
    model.navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    page.show(other, {page.proposal(other.appending(u"o"_s))});
    looks.lookCloser(other);
    EXPECT_EQ(looks.lookingNow(), 0); // easy-going with no folder shown: nothing starts

    page.show(shown, {page.proposal(shown.appending(u"s1"_s)), page.proposal(shown.appending(u"s2"_s))});
    // The selection changes before the second folder is queued, so by then the queue knows which
    // folder is on screen.
    model.navigation().setSelection(SidebarItem::folderPage(shown));
    looks.lookCloser(shown);
    EXPECT_EQ(looks.lookingNow(), 1);
    page.waitUntil([&] { return page.script.sharpened.size() == 1; });
    EXPECT_EQ(page.script.sharpened, QList<FileUrl>{shown.appending(u"s1"_s)});
    EXPECT_EQ(page.script.mostInEngine, 1);
}

// The merge compares each finished look with the page as it stands at the tick, not as it stood
// when the look began. The four files cover a typed name, a chosen occasion, a card moved during
// its look and a result that changes nothing.
TEST(CloserLooks, TheMergeKeepsWhatTheUserChose)
{
    Page page;
    AppModel &model = *page.model;
    CloserLooks &looks = model.closerLooks();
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
            // The file's own name and no destination make a proposal with nothing left to do, so
            // the merge takes it off the page.
            better.newName = first.original().fileName();
            better.destinationFolder.reset();
        } else {
            better.newName = u"Sharper.txt"_s;
        }
        return better;
    };
    page.show(folder, {plain, stays, typed, inOccasion});
    // states() is copied, changed and set back whole. The edited entry marks the name of this file
    // as the user's own, which is what keeps Sharper.txt from replacing it.
    auto states = model.folderPages().states();
    states[folder].edited.insert(typed.original(), u"Named typed"_s);
    model.folderPages().setStates(states);

    page.script.holdsLooks = true;
    looks.lookCloser(folder);
    // Two looks run at once, so with the engine holding them these are plain and stays, the first
    // two on the page. typed and trip are still queued.
    page.waitUntil([&] { return page.script.sharpened.size() == 2; });
    // The user moves `plain` to another card while its look runs.
    states = model.folderPages().states();
    // The states were fetched afresh because lookCloser writes closerLeft into them; setting the
    // older copy back would lose that. With sharpens off, the result already under way for this
    // card is dropped at the merge.
    states[folder].proposals[0].sharpens = false;
    states[folder].proposals[0].destinationFolder = folder.appending(u"Finance"_s);
    model.folderPages().setStates(states);
    page.script.release();
    // Releasing lets the two held looks finish and the two queued ones follow. The tick must come
    // after all four are done, or the merge would take only some of them.
    page.waitUntil([&] { return looks.lookingNow() == 0 && looks.closerDone().value(folder).size() == 4; });
    page.clock.tick();

    const FolderState state = model.folderPages().states().value(folder);
    // Four files went in and stays has left, so the indexes below are plain, typed and trip, in
    // the order they were shown.
    ASSERT_EQ(state.proposals.size(), 3);
    EXPECT_EQ(state.proposals[0].newName, plain.newName); // the user's card stands
    EXPECT_EQ(state.proposals[0].destinationFolder, folder.appending(u"Finance"_s));
    EXPECT_EQ(state.proposals[1].newName, u"My own name.txt"_s);
    EXPECT_FALSE(state.proposals[1].sharpens);
    // Only the name is sharpened; the occasion and the folder that belongs to it are kept, and the
    // group is still the occasion's path below the folder.
    EXPECT_EQ(state.proposals[2].newName, u"Sharper.txt"_s);
    EXPECT_EQ(state.proposals[2].occasion, u"Lisbon trip"_s);
    EXPECT_EQ(state.proposals[2].destinationFolder, folder.appending(u"Events/Lisbon trip"_s));
    EXPECT_EQ(state.groups.value(inOccasion.original()), u"Events/Lisbon trip"_s);
    EXPECT_EQ(state.alreadyPellam, 1); // `stays` changes nothing now and leaves the page
    EXPECT_EQ(state.closerLeft, 0);
    EXPECT_TRUE(looks.closerDone().isEmpty());
}

TEST(CloserLooks, AReadingThatRanOutWaitsOnItsPageAndIsReadOnARetry)
{
    Page page;
    AppModel &model = *page.model;
    CloserLooks &looks = model.closerLooks();
    const FileUrl folder = page.folder(u"w"_s);
    const FileUrl scan = folder.appending(u"scan.jpg"_s);
    // The assertion leaves only this lambda, not the test, when the wait runs out. That is why the
    // list sizes are asserted again before an element is read.
    const auto waitFor = [](const std::function<bool()> &done) {
        ASSERT_TRUE(QTest::qWaitFor(done, test::patience()));
    };
    // The closer look's reading runs out, and so does the first retry; the second gets the words.
    page.script.sharpen = [](const Proposal &first) {
        Proposal waiting = first;
        waiting.newName = first.original().fileName();
        waiting.destinationFolder.reset();
        waiting.sure = false;
        waiting.doubts = {u"Waiting for its reading"_s};
        waiting.reading = Proposal::Reading::waiting;
        return waiting;
    };
    // The script's own reread is captured before it is replaced, so the second try can still call
    // it. The counter is behind a shared pointer because the lambda's call is const and copies of
    // the std::function must share one count: try 1 gives the waiting proposal back, try 2 reads.
    page.script.reread = [reread = page.script.reread, tries = std::make_shared<int>(0)](const Proposal &waiting,
                                                                                         bool last) {
        return ++*tries == 1 ? waiting : reread(waiting, last);
    };
    page.show(folder, {page.proposal(scan)});
    looks.lookCloser(folder);
    waitFor([&] { return looks.closerDone().value(folder).size() == 1; });
    // Results reach the page only at a tick, for the first look as well as for the retry further
    // down.
    page.clock.tick();

    // It stays on the page though its waiting proposal changes nothing.
    FolderState state = model.folderPages().states().value(folder);
    ASSERT_EQ(state.proposals.size(), 1);
    EXPECT_EQ(state.proposals[0].reading, Proposal::Reading::waiting);
    EXPECT_EQ(state.proposals[0].doubts, QStringList{u"Waiting for its reading"_s});
    EXPECT_FALSE(state.proposals[0].sure);

    // The first retry ends waiting again and the second brings the words, so two rereads and one
    // finished look must both be seen before the tick.
    waitFor([&] { return page.script.readAgain.size() == 2 && looks.closerDone().value(folder).size() == 1; });
    page.clock.tick();
    state = model.folderPages().states().value(folder);
    ASSERT_EQ(state.proposals.size(), 1);
    EXPECT_EQ(state.proposals[0].newName, u"Read scan.jpg"_s);
    EXPECT_EQ(state.proposals[0].reading, Proposal::Reading::inTime);
    EXPECT_TRUE(state.proposals[0].sure);
    // Once the words are there no retry is left over, and the record shows the same file read
    // again exactly twice.
    EXPECT_EQ(looks.readingRetries().size(), 0);
    EXPECT_EQ(page.script.readAgain, (QList<FileUrl>{scan, scan}));
}

TEST(CloserLooks, SettlingTheSphereDissolvesWhatStillFloats)
{
    Page page;
    const FileUrl folder = page.folder(u"w"_s);
    // The cast relies on the test page handing out recording decks; it gives access to the list of
    // dissolved files.
    auto &deck = static_cast<RecordingDeck &>(page.model->folderPages().deck(folder));
    deck.reset(files(5), {});
    deck.dissolve(files(5)[1]);
    deck.dissolve(files(5)[3]);
    // Two of the five are gone already, so settling dissolves the other three. The count of 5
    // shows that the first two aren't dissolved again, and settling once more adds nothing.
    page.model->closerLooks().settleSphere(folder);
    EXPECT_EQ(deck.departed().size(), 5);
    EXPECT_EQ(deck.dissolved.size(), 5);
    page.model->closerLooks().settleSphere(folder);
    EXPECT_EQ(deck.dissolved.size(), 5);

    // A folder whose deck was never filled can be settled too, and its sphere stays empty.
    const FileUrl never = page.folder(u"never"_s);
    page.model->closerLooks().settleSphere(never);
    EXPECT_TRUE(page.model->folderPages().deck(never).sphereFiles().isEmpty());
}

TEST(Explanations, FindTheEntryAndDropLateAnswers)
{
    Page page;
    AppModel &model = *page.model;
    CloserLooks &looks = model.closerLooks();
    PellamSettings settings;
    // Both settings are turned the other way from what an explanation needs. The checks on the
    // made engine show that explain overrides them, so a file gets a suggested name whatever the
    // user has set.
    settings.onlyUnclearNames = true;
    settings.renameFiles = false;
    model.preferences().setSettings(settings);
    const FileUrl folder = page.folder(u"Documents"_s);
    const FileUrl a = folder.appending(u"a.txt"_s), b = folder.appending(u"b.txt"_s);
    const auto entry = [&](const QString &from, bool undone) {
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = FileUrl::fromPath(from),
                            .to = a,
                            .undone = undone,
                            .summary = {}};
    };
    const HistoryEntry older = entry(u"/x/older.txt"_s, false), newer = entry(u"/x/newer.txt"_s, false);
    // All three entries lead to a. The undone one is last and has to be skipped, and of the
    // remaining two the later one is expected.
    model.historyKeeping().setHistory({older, newer, entry(u"/x/undone.txt"_s, true)});

    page.script.holdAfter = 0;
    // The path is written in a roundabout way that leads to a.txt, so the entry is found only if
    // the path is tidied before the history is searched.
    looks.explain(FileUrl::fromPath(folder.path() + u"/sub/./../a.txt"_s));
    ASSERT_TRUE(looks.explaining().has_value());
    EXPECT_EQ(looks.explaining()->entry->id, newer.id);
    EXPECT_EQ(looks.explaining()->proposal, std::nullopt);
    EXPECT_TRUE(page.script.made.last().renameFiles);
    EXPECT_FALSE(page.script.made.last().onlyUnclearNames);
    EXPECT_EQ(page.script.lessonsMade.last(), Lessons());

    // The answer for a is still held when b is asked about, so it arrives late and must not end up
    // in b's explanation.
    looks.explain(b);
    EXPECT_EQ(looks.explaining()->entry, std::nullopt);
    page.script.release();
    // Waiting for both answers gives the late one its chance to do harm before the checks below.
    page.waitUntil([&] { return page.script.inEngine == 0 && page.script.answered.size() == 2; });
    page.waitUntil([&] { return looks.explaining()->proposal.has_value(); });
    EXPECT_EQ(looks.explaining()->url, b);
    EXPECT_EQ(looks.explaining()->proposal->original(), b);

    // Two answers have been given by now, so this holds the third until the sheet has closed.
    page.script.holdAfter = 2;
    looks.explain(a);
    looks.setExplaining(std::nullopt); // the sheet closed before the answer
    page.script.release();
    page.waitUntil([&] { return page.script.inEngine == 0; });
    // An answer may still be queued after the engine is empty. Running the events delivers it, so
    // the check means it was dropped and not merely delayed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(looks.explaining().has_value());
}

namespace {

FileUrl viewerFile(const QString &name)
{
    return FileUrl::fromPath(u"/home/ann/Viewer/"_s + name);
}

QList<FileUrl> viewerFiles(const QString &names)
{
    QList<FileUrl> list;
    // Skipping empty parts makes an empty string an empty list; otherwise it would give one file
    // with no name.
    for (const QString &name : names.split(u' ', Qt::SkipEmptyParts))
        list.append(viewerFile(name));
    return list;
}

} // namespace

TEST(Viewer, OpeningKeepsTheListOrPutsTheFileInFront)
{
    const struct
    {
        QString file;
        QString among;
        QString list;
        int position;
    } cases[] = {
        {u"a"_s, QString(), u"a"_s, 0},          // no list: the file alone
        {u"c"_s, u"a b"_s, u"c a b"_s, 0},       // not in the list: in front
        {u"b"_s, u"a b c"_s, u"a b c"_s, 1},     // in the list: keeps its place
        {u"b"_s, u"a b c b"_s, u"a b c b"_s, 1}, // listed twice: its first place
    };
    Page page;
    CloserLooks &looks = page.model->closerLooks();
    for (const auto &each : cases) {
        SCOPED_TRACE(each.file.toStdString() + " among " + each.among.toStdString());
        // The spring is read inside the signal, at the moment a view would pick it up. The
        // connection is cut in every round because the lambda refers to this round's local
        // variable.
        QString spring;
        const auto told =
            QObject::connect(&looks, &CloserLooks::previewingChanged, [&] { spring = page.model->changeSpring(); });
        looks.preview(viewerFile(each.file), viewerFiles(each.among), 95);
        QObject::disconnect(told);
        ASSERT_TRUE(looks.previewing());
        EXPECT_EQ(looks.previewing()->url, viewerFile(each.file));
        EXPECT_EQ(looks.previewing()->among, viewerFiles(each.list));
        EXPECT_EQ(looks.previewing()->position(), each.position);
        EXPECT_EQ(looks.previewing()->at, 95.0);
        EXPECT_EQ(spring, u"float"_s);
    }
}

// The step goes from the file's first place in the list and wraps at both ends. For b in a b c b
// that place is 1, so the neighbours are c and a; from its last place, 3, they would be a and c.
TEST(Viewer, SteppingWrapsAroundFromTheFilesFirstPlaceAndDropsTheStartTime)
{
    const struct
    {
        QString file;
        QString among;
        int step;
        QString shows; // empty: nothing changes
    } cases[] = {
        {u"c"_s, u"a b"_s, +1, u"a"_s},                                         // c among a, b: c a b, so next is a
        {u"c"_s, u"a b"_s, -1, u"b"_s},                                         // back from the first wraps to the last
        {u"b"_s, u"a b"_s, +1, u"a"_s},                                         // on from the last wraps to the first
        {u"a"_s, u"a b c"_s, +1, u"b"_s},   {u"b"_s, u"a b c b"_s, +1, u"c"_s}, // listed twice: from its first place
        {u"b"_s, u"a b c b"_s, -1, u"a"_s}, {u"a"_s, QString(), +1, QString()}, // a one-file list doesn't step
    };
    Page page;
    CloserLooks &looks = page.model->closerLooks();
    for (const auto &each : cases) {
        SCOPED_TRACE(each.file.toStdString() + " among " + each.among.toStdString());
        looks.preview(viewerFile(each.file), viewerFiles(each.among), 95);
        // A copy, since stepping replaces the value it is compared with.
        const Previewing before = *looks.previewing();
        QString spring;
        const auto told =
            QObject::connect(&looks, &CloserLooks::previewingChanged, [&] { spring = page.model->changeSpring(); });
        looks.stepPreview(each.step);
        QObject::disconnect(told);
        if (each.shows.isEmpty()) {
            EXPECT_EQ(looks.previewing(), before);
            EXPECT_TRUE(spring.isEmpty());
            continue;
        }
        EXPECT_EQ(looks.previewing()->url, viewerFile(each.shows));
        EXPECT_EQ(looks.previewing()->among, before.among);
        EXPECT_EQ(looks.previewing()->at, std::nullopt);
        EXPECT_EQ(spring, u"easeInOut"_s);
    }
}

// The start time belongs to the opening, not to the file: coming back to talk by stepping gives
// the same file and list, but no time.
TEST(Viewer, AStartTimeIsGoneAfterSteppingAwayAndBack)
{
    Page page;
    CloserLooks &looks = page.model->closerLooks();
    looks.preview(viewerFile(u"talk"_s), viewerFiles(u"talk song"_s), 95);
    looks.stepPreview(+1);
    looks.stepPreview(-1);
    EXPECT_EQ(looks.previewing(), (Previewing{viewerFile(u"talk"_s), viewerFiles(u"talk song"_s), std::nullopt}));
}

TEST(Viewer, StepsWithoutAViewerOrWithTheFileGoneFromItsListDoNothing)
{
    Page page;
    CloserLooks &looks = page.model->closerLooks();
    QSignalSpy changed(&looks, &CloserLooks::previewingChanged);
    looks.stepPreview(+1);
    EXPECT_EQ(looks.previewing(), std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    // preview puts a missing file in front of its list, so this value can't come from there and is
    // built by hand to reach the case.
    EXPECT_EQ((Previewing{viewerFile(u"x"_s), viewerFiles(u"a b"_s), std::nullopt}.stepped(1)), std::nullopt);
}

TEST(Viewer, AnotherFileReplacesTheValueAndClosingSettles)
{
    Page page;
    CloserLooks &looks = page.model->closerLooks();
    QList<bool> open;
    QStringList springs;
    // Each change is noted as it is told. Three notes for three calls show that going from a to b
    // is a single change, with no closed viewer between them.
    QObject::connect(&looks, &CloserLooks::previewingChanged, [&] {
        open.append(looks.previewing().has_value());
        springs.append(page.model->changeSpring());
    });
    looks.preview(viewerFile(u"a"_s));
    looks.preview(viewerFile(u"b"_s));
    looks.closePreview();
    EXPECT_EQ(open, (QList<bool>{true, true, false})) << "the viewer doesn't close in between";
    EXPECT_EQ(springs, (QStringList{u"float"_s, u"float"_s, u"settle"_s}));
}
