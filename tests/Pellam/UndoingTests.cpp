/*
 * Runs undoing through a whole application model over a temporary home, where real files are moved
 * into cards and then brought back. A test sorts files on disk, hands the resulting entries to the
 * model's history, asks for an undo and waits on the event loop, because the files come back
 * asynchronously. It then compares the disk, the history in memory, the stored history, the
 * message, the cues and the folder's page. The history has to be set before the undo is asked for,
 * since sorting here goes straight to the organizer and the model hears nothing of it. The fixture
 * keeps its own hold on the history store, so writes can still be awaited once the model is gone.
 */
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WidgetFeed.h"

#include "IndexRefreshes.h"
#include "RecordingCovers.h"
#include "RecordingSounds.h"
#include "ScriptedEngine.h"

#include "History/HistoryStore.h"
#include "Moving/Organizer.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile (its history store has a database) watching "Inbox", with the scripted engine and
// the recording sounds, covers and deck. Files are sorted for real with the organizer: from "Inbox" (or another
// folder of the home) into cards inside "Inbox", or into "Filed".
struct UndoDesk
{
    UndoDesk()
    {
        // The folder and the setting that names it are in place before `start()`, so the model
        // comes up with the inbox already watched.
        QDir().mkpath(inbox.path());
        UserDefaults(home.filePath(u"Quillory.conf"_s)).set(u"folders"_s, QStringList{inbox.path()});
        start();
    }
    ~UndoDesk()
    {
        // The model goes first, so it can ask for no further writes; the flush then waits for
        // those still pending while the temporary home exists. `home` is the first member and
        // therefore the last one destroyed.
        model.reset();
        test::await(store->flush());
    }

    // The model made anew over the same profile, as the application starts again.
    void restart()
    {
        // The old model and its pending writes are finished before a new model opens the same
        // profile; otherwise the new one could read a history that lacks the last changes. The
        // recording sounds, covers and search carry over, so what they recorded before the restart
        // stays in them.
        model.reset();
        test::await(store->flush());
        store.reset();
        start();
    }
    void start()
    {
        // Wires the recording and scripted parts into the test services before the model is built.
        // It runs again on a restart, so the store pointer and the history connection are renewed
        // here for the new model.
        auto services = AppModel::Services::test(home.path());
        services.engine = test::ScriptedEngine::maker(&script);
        services.sounds = sounds;
        services.covers = covers;
        services.search = search;
        model = std::make_unique<AppModel>(std::move(services));
        search->delays.clear(); // the start's own refresh
        // A shared hold on the model's store: tests flush and read it, even after the model has
        // been destroyed.
        store = model->profile().history;
        // Notes the spring in force at the moment of each history change, so the length of
        // `springs` also counts the changes. The connection ends with the history keeping object
        // that sends the signal.
        QObject::connect(&model->historyKeeping(), &HistoryKeeping::historyChanged,
                         [this] { springs.append(model->changeSpring()); });
    }

    FileUrl folder(const QString &name) const
    {
        // `mkpath` also succeeds for a folder that exists, so a test may ask for the same name
        // repeatedly, as the loop over missing and stuck files does.
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }
    // A small file written a minute ago (a file written just now is taken for one still being written).
    FileUrl write(const FileUrl &in, const QString &name) const
    {
        QFile file(in.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Minutes of the garden club, " + name.toUtf8() + ".\n");
        // The bytes go out before the time is set back: buffered data written when the file closes
        // would make its modification time current again.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        return FileUrl::fromPath(file.fileName());
    }
    // Writes each file in `from` and moves it, under its own name, into `to`: one batch, in the given order.
    QList<HistoryEntry> sort(const QStringList &names, const FileUrl &from, const FileUrl &to,
                             const QUuid &batch = QUuid::createUuid()) const
    {
        // The default batch id is made anew on each call, so two calls give two batches. To spread
        // one batch over several cards or source folders, pass the same id to each call.
        QList<HistoryEntry> entries;
        for (const QString &name : names) {
            // The proposal keeps the file's own name, so an entry's `from` and `to` normally
            // differ in the folder alone. The entries returned here are not yet in the model's
            // history.
            const Proposal proposal(write(from, name), name, to, FileCategory::other, {}, Proposal::Source::basicRules,
                                    std::nullopt);
            entries.append(
                Organizer::apply(proposal, batch, PellamSettings(), FileMover(), FileUrl::fromPath(home.path())).entry);
        }
        return entries;
    }
    QList<HistoryEntry> sortInbox(const QStringList &names, const QString &card = u"Documents"_s,
                                  const QUuid &batch = QUuid::createUuid()) const
    {
        return sort(names, inbox, inbox.appending(card), batch);
    }
    // Undoes the model's newest batch and waits for its completion.
    void undoNewest()
    {
        // Needs a history with at least one batch, as `first()` has no answer for an empty list.
        // The callback writes to a local variable, which is why the wait belongs in this same
        // function.
        bool done = false;
        model->undoing().undo(model->historyKeeping().batches().first(), [&done] { done = true; });
        waitUntil([&] { return done; });
    }
    void waitForPutBack() const
    {
        // Entries are claimed during the call to `undo` itself, so this can be used straight after
        // it. It is how a test waits for an undo of one entry, which gets no callback here; with
        // nothing claimed it returns at once.
        waitUntil([&] { return model->undoing().undoing().isEmpty(); });
    }
    void waitForRead(const FileUrl &folder) const
    {
        // Tells that no reading is under way, not that one has taken place. A test that needs the
        // folder to have been read first waits for the engine's answers and then calls this.
        waitUntil([&] { return !model->folderPages().states().value(folder).scanning; });
    }
    QList<HistoryEntry> stored(const QUuid &batch) const
    {
        // Saves are written in the background, so the flush comes first; without it the query
        // could miss the undo just made.
        test::await(store->flush());
        return test::await(store->entries(batch));
    }
    QList<SoundPlayer::Cue> cues() const
    {
        QList<SoundPlayer::Cue> played;
        for (const auto &[cue, note] : sounds->played)
            played.append(cue);
        return played;
    }
    // The wait keeps the event loop running, which lets results from other threads reach the
    // model. `ASSERT_TRUE` returns from this function alone: after a timeout the failure is
    // recorded, but the calling test goes on to its next line.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, test::patience())); }
    static bool at(const FileUrl &place) { return QFile::exists(place.path()); }
    // Asks for both halves of a move, the file at its old place and gone from the card, so a copy
    // left behind counts as a failure. An empty list passes.
    static bool allBack(const QList<HistoryEntry> &entries)
    {
        return std::all_of(entries.cbegin(), entries.cend(),
                           [](const HistoryEntry &entry) { return at(entry.from) && !at(entry.to); });
    }

    // Declared first because the paths below are built from it, and so that the folder outlives
    // the other members.
    test::TempFolder home;
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    mutable test::Script script;
    std::shared_ptr<test::RecordingSounds> sounds = std::make_shared<test::RecordingSounds>();
    std::shared_ptr<test::RecordingCovers> covers = std::make_shared<test::RecordingCovers>();
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
    // One item for each history change since the model started, unless a test clears the list in
    // between.
    QStringList springs;
};

QList<QUuid> idsOf(const QList<HistoryEntry> &entries)
{
    QList<QUuid> ids;
    for (const HistoryEntry &entry : entries)
        ids.append(entry.id);
    return ids;
}

// An entry with a fresh id and no file written for it. It serves the tests that look at grouping
// and lookup and undo nothing.
HistoryEntry madeUp(const QUuid &batch, const QDateTime &date, const QString &name)
{
    return {.id = QUuid::createUuid(),
            .batch = batch,
            .date = date,
            .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
            .to = FileUrl::fromPath(u"/home/ann/Documents/"_s + name)};
}

} // namespace

// The property seen by QML and the accessor used by code must give the same object, and that
// object is a child of the model, so it is destroyed with it.
TEST(Undoing, TheModelHoldsItForCodeAndQml)
{
    UndoDesk undoing;
    EXPECT_EQ(undoing.model->property("undoing").value<Undoing *>(), &undoing.model->undoing());
    EXPECT_EQ(undoing.model->undoing().parent(), undoing.model.get());
    EXPECT_TRUE(undoing.model->undoing().undoing().isEmpty());
}

TEST(Undo, BatchesGroupTheHistoryNewestFirstAndAreKeptUntilItChanges)
{
    UndoDesk undoing;
    const QUuid older = QUuid::createUuid();
    const QUuid newer = QUuid::createUuid();
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // Interleaved, and the older batch's first entry is written late: the batch's date is its earliest entry's.
    const QList<HistoryEntry> history{madeUp(newer, start.addSecs(10), u"b1"_s), madeUp(older, start, u"a1"_s),
                                      madeUp(newer, start.addSecs(11), u"b2"_s),
                                      madeUp(older, start.addSecs(12), u"a2"_s)};
    undoing.model->historyKeeping().setHistory(history);

    // Traced with the offsets in seconds: the newer batch holds 10 and 11, the older one 0 and 12.
    // Ordering by the earliest entry compares 10 with 0 and puts the newer batch first; ordering
    // by the latest entry would compare 11 with 12 and turn them round. Within a batch the entries
    // keep the order of the history.
    const QList<HistoryKeeping::Batch> &batches = undoing.model->historyKeeping().batches();
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0].id, newer);
    EXPECT_EQ(batches[0].date, start.addSecs(10));
    EXPECT_EQ(idsOf(batches[0].entries), (QList<QUuid>{history[0].id, history[2].id}));
    EXPECT_EQ(batches[1].id, older);
    EXPECT_EQ(batches[1].date, start);
    EXPECT_EQ(idsOf(batches[1].entries), (QList<QUuid>{history[1].id, history[3].id}));

    // Leaves just b1. The batches are asked for again below, since a grouping kept from before the
    // change would still show two.
    undoing.model->historyKeeping().setHistory(history.mid(0, 1));
    ASSERT_EQ(undoing.model->historyKeeping().batches().size(), 1);
    EXPECT_EQ(undoing.model->historyKeeping().batches()[0].entries.size(), 1);
}

TEST(Undo, ABatchPutsEveryFileBackMarksItUndoneAndSaves)
{
    struct Case
    {
        int files;
        QString spring;
    };
    // The two sizes differ in the spring alone: 3 files change the history under the float spring,
    // 41 under no named one. Everything else must hold for both.
    for (const Case &each : {Case{3, u"float"_s}, Case{41, QString()}}) {
        SCOPED_TRACE(each.files);
        UndoDesk undoing;
        QStringList names;
        for (int n = 0; n < each.files; ++n)
            names.append(u"note %1.txt"_s.arg(n));
        const QList<HistoryEntry> sorted = undoing.sortInbox(names);
        undoing.model->historyKeeping().setHistory(sorted);
        // Made after `setHistory`, and `springs` is emptied too, so what is counted below comes
        // from the undo and not from the preparation.
        QSignalSpy undoingChanged(&undoing.model->undoing(), &Undoing::undoingChanged);
        undoing.springs.clear();

        undoing.undoNewest();

        EXPECT_TRUE(undoing.allBack(sorted));
        EXPECT_TRUE(std::all_of(undoing.model->historyKeeping().history().cbegin(),
                                undoing.model->historyKeeping().history().cend(),
                                [](const HistoryEntry &entry) { return entry.undone; }));
        EXPECT_EQ(undoing.springs, QStringList{each.spring}) << "one change of the history";
        EXPECT_EQ(undoing.cues(), QList<SoundPlayer::Cue>{SoundPlayer::Cue::undo});
        // Two signals whether 3 or 41 files come back: the claim is made and released for the
        // batch as a whole, not file by file.
        EXPECT_EQ(undoingChanged.count(), 2);
        EXPECT_TRUE(undoing.model->undoing().undoing().isEmpty());
        EXPECT_EQ(undoing.model->userMessage().message(), std::nullopt);
        ASSERT_EQ(undoing.covers->uncovered.size(), 1);
        EXPECT_EQ(undoing.covers->uncovered[0], sorted);
        for (const HistoryEntry &entry : sorted)
            EXPECT_TRUE(undoing.model->arrivals().handledArrivals().contains(entry.from));
        // The test doesn't call `saveHistory`, so the undone marks found in the database were put
        // there by the undo.
        const QList<HistoryEntry> stored = undoing.stored(sorted[0].batch);
        ASSERT_EQ(stored.size(), each.files);
        EXPECT_TRUE(
            std::all_of(stored.cbegin(), stored.cend(), [](const HistoryEntry &entry) { return entry.undone; }));
    }
}

// A batch with nothing left to move still runs its callback and plays its cue, but leaves the rest
// alone: no history change, no claim, no covers, and a message already showing stays.
TEST(Undo, ABatchAlreadyUndoneMovesNothingAndCompletes)
{
    UndoDesk undoing;
    QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s});
    for (HistoryEntry &entry : sorted)
        entry.undone = true;
    undoing.model->historyKeeping().setHistory(sorted);
    undoing.model->userMessage().setMessage(u"Earlier news"_s);
    QSignalSpy historyChanged(&undoing.model->historyKeeping(), &HistoryKeeping::historyChanged);
    QSignalSpy undoingChanged(&undoing.model->undoing(), &Undoing::undoingChanged);

    undoing.undoNewest();

    EXPECT_EQ(undoing.cues(), QList<SoundPlayer::Cue>{SoundPlayer::Cue::undo});
    // The entries are marked undone while their files still lie in the card, so a file moved by
    // mistake would be noticed here.
    for (const HistoryEntry &entry : sorted)
        EXPECT_TRUE(UndoDesk::at(entry.to) && !UndoDesk::at(entry.from));
    EXPECT_EQ(undoing.model->userMessage().message(), u"Earlier news"_s);
    EXPECT_EQ(historyChanged.count(), 0);
    EXPECT_EQ(undoingChanged.count(), 0);
    EXPECT_TRUE(undoing.covers->uncovered.isEmpty());
}

// Names sorted in this order are undone newest first, so the message lists them in the reverse order.
TEST(Undo, FilesMissingOrStuckStayAndTheMessageNamesThem)
{
    // What happens to a file between the sort and the undo: `back` is left alone, `missing` is
    // deleted from where it was filed, and for `stuck` the folder it came from is replaced by a
    // plain file.
    enum class Fate { back, missing, stuck };
    struct Case
    {
        QList<std::pair<QString, Fate>> files;
        QString message;
    };
    // The organizer's own sentence for a file whose folder is taken by a file.
    const auto stuck = [](const QString &name) {
        return u"“%1” couldn't be moved to “Stuck”: another file already has that name."_s.arg(name);
    };
    // The wording depends on the counts. One missing file is named in the singular, two are joined
    // by “and”, and of five the first three are named and the rest counted: sorted e, d, c, b, a,
    // undone a to e, so “a”, “b”, “c” and 2 more. One stuck file gives the organizer's sentence by
    // itself; two give a count, the names and the first file's sentence. When both kinds occur,
    // the missing ones come first.
    const QList<Case> cases{
        {{{u"a.pdf"_s, Fate::missing}, {u"b.pdf"_s, Fate::back}},
         u"“a.pdf” wasn't where Quillory left it (moved or deleted since), so it stays as it is."_s},
        {{{u"e"_s, Fate::missing},
          {u"d"_s, Fate::missing},
          {u"c"_s, Fate::missing},
          {u"b"_s, Fate::missing},
          {u"a"_s, Fate::missing}},
         u"5 files weren't where Quillory left them (moved or deleted since), so they stay as they are: “a”, “b”, "
         "“c” and 2 more."_s},
        {{{u"c.pdf"_s, Fate::stuck}}, stuck(u"c.pdf"_s)},
        {{{u"b.pdf"_s, Fate::stuck}, {u"a.pdf"_s, Fate::stuck}, {u"c.pdf"_s, Fate::back}},
         u"2 files couldn't be put back: “a.pdf” and “b.pdf”. The first said: "_s + stuck(u"a.pdf"_s)},
        {{{u"c.pdf"_s, Fate::stuck}, {u"b.pdf"_s, Fate::missing}, {u"a.pdf"_s, Fate::missing}},
         u"2 files weren't where Quillory left them (moved or deleted since), so they stay as they are: “a.pdf” and "
         "“b.pdf”. "_s +
             stuck(u"c.pdf"_s)},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.message.toStdString());
        UndoDesk undoing;
        const FileUrl filed = undoing.folder(u"Filed"_s);
        const QUuid batch = QUuid::createUuid();
        QList<HistoryEntry> entries;
        // Files are sorted one at a time because their source folders differ; the shared id still
        // makes them one batch. `entries` therefore keeps the order of `each.files`, which the
        // checks by index below depend on.
        for (const auto &[name, fate] : each.files) {
            const FileUrl from = undoing.folder(fate == Fate::stuck ? u"Stuck"_s : u"Inbox"_s);
            entries += undoing.sort({name}, from, filed, batch);
            if (fate == Fate::missing)
                ASSERT_TRUE(QFile::remove(entries.last().to.path()));
        }
        // A file where the folder the stuck files came from should be: they can't go back.
        if (QDir(undoing.home.filePath(u"Stuck"_s)).exists()) {
            // The emptied folder is moved aside so its name is free, and then a file takes that
            // name. From here on nothing can be placed under “Stuck”.
            ASSERT_TRUE(QDir(undoing.home.path()).rename(u"Stuck"_s, u"Stuck before"_s));
            undoing.write(FileUrl::fromPath(undoing.home.path()), u"Stuck"_s);
        }
        undoing.model->historyKeeping().setHistory(entries);

        undoing.undoNewest();

        EXPECT_EQ(undoing.model->userMessage().text().toStdString(), each.message.toStdString());
        // Each fate leaves its own pattern: a file put back is at `from` only, a stuck one at `to`
        // only, a missing one at neither. Only the first kind is marked undone, so the entry of a
        // file that stayed can still be undone later.
        for (int n = 0; n < entries.size(); ++n) {
            const bool back = each.files[n].second == Fate::back;
            EXPECT_EQ(undoing.model->historyKeeping().history()[n].undone, back) << each.files[n].first.toStdString();
            EXPECT_EQ(UndoDesk::at(entries[n].from), back);
            EXPECT_EQ(UndoDesk::at(entries[n].to), each.files[n].second == Fate::stuck);
        }
        EXPECT_TRUE(undoing.model->undoing().undoing().isEmpty());
    }
}

// Three undos that share files are asked for before any result can arrive: b.txt alone, then its
// whole batch twice. Whichever call puts a file back, it must move once, and both callbacks must
// run, even that of a call with nothing left to do.
TEST(Undo, OverlappingUndosMoveEachFileOnce)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    const HistoryKeeping::Batch batch = undoing.model->historyKeeping().batches().first();
    int completions = 0;

    undoing.model->undoing().undo(sorted[1]);
    undoing.model->undoing().undo(batch, [&completions] { ++completions; });
    undoing.model->undoing().undo(batch, [&completions] { ++completions; });
    // Two conditions, because the undo of b.txt has no callback: the callbacks account for the two
    // batches, the empty claim list for the single file.
    undoing.waitUntil([&] { return completions == 2 && undoing.model->undoing().undoing().isEmpty(); });

    EXPECT_TRUE(undoing.allBack(sorted));
    EXPECT_EQ(QDir(undoing.inbox.path()).entryList(QDir::Files).size(), 4) << "no file moved twice";
    EXPECT_EQ(undoing.model->userMessage().message(), std::nullopt);
    for (const HistoryEntry &entry : undoing.model->historyKeeping().history())
        EXPECT_TRUE(entry.undone);
    // One cue for each of the three calls, not one for each file.
    EXPECT_EQ(undoing.cues().size(), 3);
}

// Memory may hold only part of a batch. Five entries are saved, the history is then cut to the
// last two, and undoing the batch must still bring back all five files.
TEST(Undo, AnOldBatchIsCompletedFromTheDatabase)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"e.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    undoing.model->historyKeeping().saveHistory();
    // The database has to hold the five entries before memory is cut down, as it is then the only
    // place that knows the first three.
    test::await(undoing.store->flush());
    // Only the newest entries are in memory.
    undoing.model->historyKeeping().setHistory(sorted.mid(3));

    undoing.undoNewest();

    EXPECT_TRUE(undoing.allBack(sorted));
    // The three entries found in the database are not added to memory: it still holds two, while
    // the five stored ones are all marked undone.
    ASSERT_EQ(undoing.model->historyKeeping().history().size(), 2);
    EXPECT_TRUE(undoing.model->historyKeeping().history()[0].undone &&
                undoing.model->historyKeeping().history()[1].undone);
    const QList<HistoryEntry> stored = undoing.stored(sorted[0].batch);
    ASSERT_EQ(stored.size(), 5);
    for (const HistoryEntry &entry : stored)
        EXPECT_TRUE(entry.undone) << entry.from.fileName().toStdString();
    EXPECT_EQ(undoing.covers->uncovered.value(0), sorted.mid(3)) << "the batch as it was passed in";
}

// Undoing the middle one of five files must touch that file alone: the other four stay on disk in
// their card, on the page and not undone in the history.
TEST(Undo, OneFilePutBackLeavesItsCardAndIsReadAgain)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"e.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    FolderState state;
    // All five start out on the card and in `seen`. The file put back must be read again in spite
    // of having been seen, and the engine's answers show that it is the only one.
    for (const HistoryEntry &entry : sorted) {
        state.sorted.append({entry.to, entry.from, u"Documents"_s});
        state.seen.insert(entry.from);
    }
    undoing.model->folderPages().setStates({{undoing.inbox, state}});
    QStringList springs;
    QObject::connect(&undoing.model->folderPages(), &FolderPages::statesChanged,
                     [&] { springs.append(undoing.model->changeSpring()); });

    undoing.model->undoing().undo(sorted[2]);
    undoing.waitForPutBack();
    // The engine's answer comes first: `waitForRead` by itself could return before the new reading
    // has begun.
    undoing.waitUntil([&] { return !undoing.script.answered.isEmpty(); });
    undoing.waitForRead(undoing.inbox);

    EXPECT_TRUE(UndoDesk::at(sorted[2].from) && !UndoDesk::at(sorted[2].to));
    EXPECT_TRUE(undoing.allBack({sorted[2]}));
    for (int n : {0, 1, 3, 4})
        EXPECT_TRUE(UndoDesk::at(sorted[n].to) && !undoing.model->historyKeeping().history()[n].undone);
    EXPECT_TRUE(undoing.model->historyKeeping().history()[2].undone);
    const FolderState after = undoing.model->folderPages().states().value(undoing.inbox);
    EXPECT_EQ(after.sorted.size(), 4);
    EXPECT_FALSE(after.sorted.contains(SortedFile{sorted[2].to, sorted[2].from, u"Documents"_s}));
    EXPECT_TRUE(springs.contains(u"settle"_s));
    EXPECT_EQ(undoing.script.answered, QList<FileUrl>{sorted[2].from}) << "only the file put back is read";
    EXPECT_TRUE(undoing.model->arrivals().handledArrivals().contains(sorted[2].from));
    EXPECT_TRUE(undoing.covers->uncovered.value(0) == QList<HistoryEntry>{sorted[2]});

    // Already undone: nothing happens, not even the cue.
    undoing.model->undoing().undo(undoing.model->historyKeeping().history()[2]);
    // Still the one cue from the first undo. A batch already undone does play its cue, so the two
    // kinds of undo differ here.
    EXPECT_EQ(undoing.cues().size(), 1);
}

// Two sorts out of the inbox, of which the later fills two cards. Undoing the last sort must send
// home a, b and c from both cards and leave the earlier old.txt where it is.
TEST(Undo, TheLastSortFliesHomeAndTheFolderIsReadAgain)
{
    UndoDesk undoing;
    const QList<HistoryEntry> before = undoing.sortInbox({u"old.txt"_s});
    const QUuid batch = QUuid::createUuid();
    QList<HistoryEntry> last = undoing.sortInbox({u"a.txt"_s}, u"Documents"_s, batch);
    last += undoing.sortInbox({u"b.txt"_s}, u"Pictures"_s, batch);
    last += undoing.sortInbox({u"c.txt"_s}, u"Documents"_s, batch);
    undoing.model->historyKeeping().setHistory(before + last);
    FolderState state;
    state.sorted = {{before[0].to, before[0].from, u"Documents"_s},
                    {last[0].to, last[0].from, u"Documents"_s},
                    {last[1].to, last[1].from, u"Pictures"_s},
                    {last[2].to, last[2].from, u"Documents"_s}};
    for (const HistoryEntry &entry : last)
        state.seen.insert(entry.from);
    undoing.model->folderPages().setStates({{undoing.inbox, state}});

    undoing.model->undoing().undoLastSort(undoing.inbox);
    // The flights are checked before any waiting, so they must have been started within the call
    // itself. The cast to a reference throws if the folder's deck is not the recording one.
    auto &deck = dynamic_cast<RecordingDeck &>(undoing.model->folderPages().deck(undoing.inbox));
    // The number in a flight is the file's position within its own card, counted from 0 in the
    // order of `state.sorted`. Documents holds old.txt, a.txt and c.txt, so a.txt is 1 and c.txt
    // is 2; b.txt is the first in Pictures, so 0.
    const QList<FlightDeck::Flight> home{
        {last[0].from, u"Documents"_s, 1}, {last[1].from, u"Pictures"_s, 0}, {last[2].from, u"Documents"_s, 2}};
    EXPECT_EQ(deck.flownHome, QList<QList<FlightDeck::Flight>>{home});
    undoing.waitForPutBack();
    undoing.waitUntil([&] { return undoing.script.answered.size() == 3; });
    undoing.waitForRead(undoing.inbox);

    EXPECT_TRUE(undoing.allBack(last));
    EXPECT_TRUE(UndoDesk::at(before[0].to));
    // A set, because the order in which the files are read again doesn't matter.
    QSet<FileUrl> waiting;
    for (const Proposal &proposal : undoing.model->folderPages().states().value(undoing.inbox).proposals)
        waiting.insert(proposal.original());
    EXPECT_EQ(waiting, (QSet<FileUrl>{last[0].from, last[1].from, last[2].from}));

    // UndoDesk the same sort again finds it undone.
    undoing.model->undoing().undoLastSort(undoing.inbox);
    undoing.waitForPutBack();
    EXPECT_EQ(undoing.model->userMessage().message(), std::nullopt);
    EXPECT_TRUE(undoing.allBack(last));
}

// A folder's last sort is the newest batch of the stored history that took files out of it, however it was sorted:
// a page, no page at all, a run before the restart. Other folders' batches don't count.
TEST(Undo, TheLastSortComesFromTheHistoryAcrossARestart)
{
    UndoDesk undoing;
    const FileUrl scans = undoing.folder(u"Scans"_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Works on a copy of the entries and returns it. Sorts made one right after the other would
    // carry nearly the same time, so the dates are set 100 or more seconds apart to leave no doubt
    // which batch is newest.
    const auto dated = [](QList<HistoryEntry> entries, const QDateTime &date) {
        for (HistoryEntry &entry : entries)
            entry.date = date;
        return entries;
    };
    const QList<HistoryEntry> older = dated(undoing.sortInbox({u"old.txt"_s}), now.addSecs(-300));
    const QList<HistoryEntry> last = dated(undoing.sortInbox({u"a.txt"_s, u"b.txt"_s}), now.addSecs(-200));
    const QList<HistoryEntry> elsewhere = dated(undoing.sort({u"scan.txt"_s}, scans, scans.appending(u"Filed"_s)), now);
    undoing.model->historyKeeping().setHistory(older + last + elsewhere);
    undoing.restart();

    // Taken after the restart, because the restart destroys the earlier model and its undoing part
    // with it.
    const Undoing &part = undoing.model->undoing();
    // The scan is the newest sort overall, at offset 0 against -200 for a and b, yet the inbox's
    // answer is the batch at -200: only batches that took files out of the folder asked about are
    // compared.
    EXPECT_EQ(part.lastSort(undoing.inbox).value_or(HistoryKeeping::Batch()).id, last[0].batch);
    EXPECT_EQ(part.lastSort(scans).value_or(HistoryKeeping::Batch()).id, elsewhere[0].batch);
    EXPECT_TRUE(part.canUndoLastSort(undoing.inbox));
    undoing.model->undoing().undoLastSort(undoing.inbox);
    EXPECT_FALSE(part.canUndoLastSort(undoing.inbox)) << "taken by the undo under way";
    undoing.waitForPutBack();

    EXPECT_TRUE(undoing.allBack(last));
    EXPECT_TRUE(UndoDesk::at(older[0].to) && UndoDesk::at(elsewhere[0].to)) << "the card made earlier stays";
    // The batch at -300 is not offered in its place: once the last sort is undone, the folder has
    // no further sort to undo this way.
    EXPECT_FALSE(part.canUndoLastSort(undoing.inbox)) << "its last sort is undone";
    EXPECT_TRUE(part.canUndoLastSort(scans));
}

// The card folders a sort made go with its undo, once it has emptied them.
TEST(Undo, TheFoldersASortMadeGoWithItsUndo)
{
    UndoDesk undoing;
    const QUuid batch = QUuid::createUuid();
    // One batch over two cards, so both folders have to go, not just the one emptied first.
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s}, u"Documents"_s, batch) +
                                       undoing.sortInbox({u"c.txt"_s}, u"Pictures"_s, batch);
    undoing.model->historyKeeping().setHistory(sorted);

    undoing.undoNewest();

    EXPECT_TRUE(undoing.allBack(sorted));
    // Without `NoDotAndDotDot` the listing would contain “.” and “..” and could not be empty.
    EXPECT_EQ(QDir(undoing.inbox.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// Three folders without a sort of their own: one with a page but no history, one with neither, and
// the card that received the files. Asking for an undo there must be harmless and silent, without
// even a cue.
TEST(Undo, NoSortOutOfTheFolderNoUndo)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    const FileUrl elsewhere = undoing.folder(u"Elsewhere"_s);
    undoing.model->folderPages().setStates({{elsewhere, FolderState()}});

    // The card the sort went into is no folder it took files out of.
    for (const FileUrl &folder : {elsewhere, undoing.folder(u"Unread"_s), undoing.inbox.appending(u"Documents"_s)}) {
        EXPECT_FALSE(undoing.model->undoing().lastSort(folder).has_value());
        EXPECT_FALSE(undoing.model->undoing().canUndoLastSort(folder));
        undoing.model->undoing().undoLastSort(folder);
    }

    EXPECT_TRUE(undoing.sounds->played.isEmpty());
    EXPECT_TRUE(undoing.model->undoing().undoing().isEmpty());
    EXPECT_TRUE(UndoDesk::at(sorted[0].to));
}

// Recording nothing must leave no trace, neither a signal nor a database file. Recording real
// entries updates the history, the search index, the widget's details and the page of the folder
// the files came from.
TEST(Undo, RecordedEntriesJoinTheHistoryAndTheirFoldersAreReadForNewFiles)
{
    UndoDesk undoing;
    QSignalSpy historyChanged(&undoing.model->historyKeeping(), &HistoryKeeping::historyChanged);
    undoing.model->historyKeeping().record({});
    EXPECT_EQ(historyChanged.count(), 0);
    // Without the flush, a write still pending would go unnoticed by the check that follows.
    test::await(undoing.store->flush());
    EXPECT_FALSE(QFile::exists(undoing.store->fileUrl().path())) << "nothing saved";

    const FileUrl unread = undoing.folder(u"Unread"_s);
    // Only the inbox has a page. The file waiting in it is no part of the recorded entries, so an
    // engine answer for it shows that the folder was read for new files.
    undoing.model->folderPages().setStates({{undoing.inbox, FolderState()}});
    const FileUrl waiting = undoing.write(undoing.inbox, u"waiting.txt"_s);
    QList<HistoryEntry> made = undoing.sortInbox({u"Invoice 7.txt"_s}, u"Finance"_s);
    made[0].category = FileCategory::invoice;
    HistoryEntry renamed = undoing.sort({u"x.txt"_s}, undoing.inbox, unread)[0];
    // The entry and the file on disk are changed together, which turns a move into “Unread” into a
    // rename inside the inbox.
    renamed.to = undoing.inbox.appending(u"Renamed x.txt"_s);
    ASSERT_TRUE(QFile::rename(unread.appending(u"x.txt"_s).path(), renamed.to.path()));
    made.append(renamed);

    undoing.model->historyKeeping().record(made);

    EXPECT_EQ(undoing.model->historyKeeping().history(), made);
    EXPECT_EQ(undoing.search->delays, QList<qint64>{2});
    undoing.waitUntil([&] { return undoing.model->widgetFeed().detailCache().contains(made[0].to); });
    undoing.waitUntil([&] { return undoing.script.answered.contains(waiting); });
    undoing.waitForRead(undoing.inbox);
    // Recording gives no page to a folder that had none, and that includes the card the invoice
    // went into.
    EXPECT_FALSE(undoing.model->folderPages().states().contains(unread));
    EXPECT_FALSE(undoing.model->folderPages().states().contains(made[0].to.parent()));
    const QList<HistoryEntry> stored = undoing.stored(made[0].batch);
    // The renamed file was sorted by a separate call and so has a batch of its own; the invoice is
    // alone in this one.
    EXPECT_EQ(stored.size(), 1);
}

// Three entries lead to the same place, at 0, 1 and 2 seconds. The one at 2 is the newest but
// undone, so it is passed over and the answer is the one at 1. With the undone entry alone there
// is no answer at all.
TEST(Undo, TheEntryOfASortedFileIsTheNewestNotUndone)
{
    UndoDesk undoing;
    const QUuid batch = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    HistoryEntry first = madeUp(batch, now, u"a.pdf"_s);
    HistoryEntry second = madeUp(batch, now.addSecs(1), u"b.pdf"_s);
    second.to = first.to;
    HistoryEntry undone = madeUp(batch, now.addSecs(2), u"c.pdf"_s);
    undone.to = first.to;
    undone.undone = true;
    const HistoryEntry other = madeUp(batch, now.addSecs(3), u"d.pdf"_s);
    undoing.model->historyKeeping().setHistory({first, second, undone, other});

    EXPECT_EQ(undoing.model->historyKeeping().entry(first.to), second);
    EXPECT_EQ(undoing.model->historyKeeping().entry(other.to), other);
    EXPECT_EQ(undoing.model->historyKeeping().entry(FileUrl::fromPath(u"/home/ann/Documents/e.pdf"_s)), std::nullopt);
    undoing.model->historyKeeping().setHistory({undone});
    EXPECT_EQ(undoing.model->historyKeeping().entry(first.to), std::nullopt);
}

// Clearing must empty memory, the grouped batches and the database alike, and a later load must
// find an empty history.
TEST(Undo, ClearingForgetsTheWholeHistory)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    undoing.model->historyKeeping().saveHistory();
    // Makes sure there is something to forget; without it the empty results below would prove
    // nothing.
    ASSERT_EQ(undoing.stored(sorted[0].batch).size(), 2);
    ASSERT_EQ(undoing.model->historyKeeping().batches().size(), 1);

    undoing.model->historyKeeping().clearHistory();

    EXPECT_TRUE(undoing.model->historyKeeping().history().isEmpty());
    EXPECT_TRUE(undoing.model->historyKeeping().batches().isEmpty());
    EXPECT_TRUE(undoing.stored(sorted[0].batch).isEmpty());
    EXPECT_EQ(test::await(undoing.store->load()), QList<HistoryEntry>());
    EXPECT_TRUE(QFile::exists(undoing.store->fileUrl().path())) << "the empty history is written";
}

TEST(Undo, AnUndoWhoseModelIsGoneDoesNothingMore)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    bool completed = false;

    // The pool is kept busy until the model is gone, so the file can't have moved back before: the undo comes back
    // to no model, whether the store had looked the batch up by then or not.
    QThreadPool &pool = *QThreadPool::globalInstance();
    // Starts with no permits, so each job blocks in `acquire`. As many jobs as the pool has
    // threads keep any other work waiting.
    QSemaphore busy;
    for (int n = 0; n < pool.maxThreadCount(); ++n)
        pool.start([&busy] { busy.acquire(); });
    undoing.model->undoing().undo(undoing.model->historyKeeping().batches().first(),
                                  [&completed] { completed = true; });
    // Destroyed while the undo is still pending. The store lives on through the fixture's own
    // pointer, which is why it can be flushed below.
    undoing.model.reset();
    // Frees as many permits as there are blocked jobs. The order from here matters: the store
    // finishes, then the pool's jobs, and then the posted events are delivered, so a late result
    // has had its chance to run the callback before the check. Waiting for the pool also keeps
    // `busy` alive for as long as a job uses it.
    busy.release(pool.maxThreadCount());
    test::await(undoing.store->flush());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();

    EXPECT_FALSE(completed);
}

TEST(Undo, AFileWhoseNameIsTakenComesBackBesideIt)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    // Written after the sort had freed the name, so the old file finds its place taken when it
    // comes back.
    QFile newcomer(sorted[0].from.path());
    ASSERT_TRUE(newcomer.open(QIODevice::WriteOnly));
    newcomer.write("A newer a.txt");
    newcomer.close();

    undoing.model->undoing().undo(sorted[0]);
    undoing.waitForPutBack();

    ASSERT_TRUE(newcomer.open(QIODevice::ReadOnly));
    EXPECT_EQ(newcomer.readAll(), "A newer a.txt") << "never replaced";
    // The name the returned file gets is left open: two files in the inbox and none in the card
    // show that it came back under another one. Both names must then be among the handled
    // arrivals.
    const QStringList files = QDir(undoing.inbox.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_FALSE(UndoDesk::at(sorted[0].to));
    EXPECT_TRUE(undoing.model->historyKeeping().history()[0].undone);
    for (const QString &name : files)
        EXPECT_TRUE(undoing.model->arrivals().handledArrivals().contains(undoing.inbox.appending(name)))
            << name.toStdString();
}

// One file sorted twice (Inbox → Filed → Kept), its two batches undone one right after the other, newest first: the
// second undo waits for the first, so the file goes back along its chain. A whole batch asks the history store first,
// which an undo of one entry doesn't: without the queue, the older entry would look for the file before the newer
// undo had brought it back.
TEST(Undo, UndosRunInTheOrderTheyWereAskedForOnOneFilesChain)
{
    enum class Second { batch, entry };
    for (const Second second : {Second::batch, Second::entry}) {
        SCOPED_TRACE(second == Second::batch ? "a card, then a card" : "a card, then a row");
        UndoDesk undoing;
        const FileUrl filed = undoing.folder(u"Filed"_s);
        const FileUrl kept = undoing.folder(u"Kept"_s);
        const QList<HistoryEntry> first = undoing.sort({u"minutes.txt"_s}, undoing.inbox, filed);
        // The second sort starts from where the first one put the file, so the later entry's
        // `from` is the earlier entry's `to`. Undone in order, the file goes Kept → Filed → Inbox.
        const Proposal again(first[0].to, u"minutes.txt"_s, kept, FileCategory::other, {}, Proposal::Source::basicRules,
                             std::nullopt);
        const HistoryEntry later = Organizer::apply(again, QUuid::createUuid(), PellamSettings(), FileMover(),
                                                    FileUrl::fromPath(undoing.home.path()))
                                       .entry;
        undoing.model->historyKeeping().setHistory({first[0], later});
        // A copy, not a reference: the iterators below must stay valid while the undos change the
        // history and with it the model's own batches.
        const QList<HistoryKeeping::Batch> batches = undoing.model->historyKeeping().batches();
        // Found by id and not by position, because two sorts made this close together may hardly
        // differ in date.
        const auto newer = std::find_if(batches.cbegin(), batches.cend(),
                                        [&](const HistoryKeeping::Batch &each) { return each.id == later.batch; });
        const auto older = std::find_if(batches.cbegin(), batches.cend(),
                                        [&](const HistoryKeeping::Batch &each) { return each.id == first[0].batch; });
        ASSERT_TRUE(newer != batches.cend() && older != batches.cend());
        int done = 0;

        undoing.model->undoing().undo(*newer, [&done] { ++done; });
        if (second == Second::batch)
            undoing.model->undoing().undo(*older, [&done] { ++done; });
        else
            undoing.model->undoing().undo(first[0]);
        // Counted before the event loop runs again: the older entry is claimed while its undo is
        // still waiting its turn.
        EXPECT_EQ(undoing.model->undoing().undoing().size(), 2) << "both claimed at once";
        // Two callbacks for two batches but one for a batch and an entry, since the entry's undo
        // is given none; the empty claim list covers that case.
        undoing.waitUntil(
            [&] { return done == (second == Second::batch ? 2 : 1) && undoing.model->undoing().undoing().isEmpty(); });
        undoing.waitForRead(undoing.inbox);

        EXPECT_TRUE(UndoDesk::at(first[0].from)) << "back in the inbox";
        EXPECT_FALSE(UndoDesk::at(first[0].to));
        EXPECT_FALSE(UndoDesk::at(later.to));
        EXPECT_EQ(undoing.model->userMessage().message(), std::nullopt);
        for (const HistoryEntry &entry : undoing.model->historyKeeping().history())
            EXPECT_TRUE(entry.undone);
    }
}

// A card then one of its rows: the row's file was the card's to put back; it moves once and no message shows.
TEST(Undo, ARowAfterItsCardMovesNothingMore)
{
    UndoDesk undoing;
    const QList<HistoryEntry> sorted = undoing.sortInbox({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    undoing.model->historyKeeping().setHistory(sorted);
    bool done = false;
    // The reverse of the overlap tested above: here the batch claims the three files first, and
    // the request for b.txt comes while they are on their way.
    undoing.model->undoing().undo(undoing.model->historyKeeping().batches().first(), [&done] { done = true; });
    undoing.model->undoing().undo(sorted[1]);
    undoing.waitUntil([&] { return done && undoing.model->undoing().undoing().isEmpty(); });
    undoing.waitForRead(undoing.inbox);

    EXPECT_TRUE(undoing.allBack(sorted));
    EXPECT_EQ(undoing.model->userMessage().message(), std::nullopt);
    // The count would show an extra file in the inbox, which the check of the three expected
    // places alone would not.
    EXPECT_EQ(QDir(undoing.inbox.path()).entryList(QDir::Files).size(), 3);
}
