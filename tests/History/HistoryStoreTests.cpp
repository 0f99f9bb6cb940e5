// The history store: the JSON file and the database side by side, bad entries, and the journal told after saves.
#include "Foundation/Sqlite.h"
#include "History/HistoryStore.h"
#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// These tests run the history store against real files in a temporary folder and check what a
// later load gives back. The fixture names one support folder holding a JSON file and a SQLite
// database, and can put a folder where the database belongs so that a test runs on JSON alone. A
// typical test saves entries, awaits the save or a flush, then reads the file directly or opens a
// second store on the same path. Entries come from makeEntries, whose calls give lists told apart
// by their batch. The last two tests add a move journal, which has to outlive a failed save or a
// crash.
class HistoryStoreTest : public testing::Test
{
protected:
    // Declared first because the paths below are built from it as the members are initialised in
    // order; support must likewise stand before file.
    test::TempFolder folder;
    const FileUrl support = FileUrl::fromPath(folder.filePath(u"Pellam"_s));
    const FileUrl file = HistoryStore::fileIn(support);
    const QString databasePath = folder.filePath(u"Pellam/history.sqlite"_s);

    // Gives empty bytes when the file can't be opened, so a missing file and an empty one look
    // alike here. A test that cares about the difference checks QFile::exists or compares with the
    // exact text.
    QByteArray fileBytes() const
    {
        QFile json(file.path());
        return json.open(QIODevice::ReadOnly) ? json.readAll() : QByteArray();
    }

    // Text that doesn't parse also ends up as an empty array, so a size check is what reveals a
    // missing or broken file.
    QJsonArray fileArray() const { return QJsonDocument::fromJson(fileBytes()).array(); }

    // Writes by a literal path, while the store gets its path from fileIn; the tests rely on both
    // naming the same file.
    void writeFile(const QByteArray &bytes) const { folder.write(u"Pellam/history.json"_s, bytes); }

    // A folder in the database's place keeps the store on its JSON file alone.
    void blockDatabase() const { ASSERT_TRUE(QDir().mkpath(databasePath)); }
};

} // namespace

TEST_F(HistoryStoreTest, FileHoldsTheNewestWhileTheDatabaseKeepsEverything)
{
    HistoryStore store(file);
    ASSERT_TRUE(test::await(store.hasDatabase()));
    // The two calls give different batches, which lets the last check ask for the old 2000 alone.
    const QList<HistoryEntry> old = test::makeEntries(2000), recent = test::makeEntries(5000);
    // The returned task is dropped and the work still runs; the flush on the next line is what
    // waits for it.
    store.save(old + recent);
    test::await(store.flush());

    // Of the 7000 entries saved, the file keeps the last 5000, so its first element is the first
    // of the recent list and the 2000 old ones are left out.
    const QJsonArray array = fileArray();
    ASSERT_EQ(array.size(), HistoryStore::recent);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(array.first()), recent.first());

    // A fresh store shows what was really stored. Its load stops at the recent 5000 too, but
    // asking by batch still reaches the 2000 older entries, which only the database holds.
    HistoryStore reopened(file);
    EXPECT_EQ(test::await(reopened.load()), recent);
    EXPECT_EQ(test::await(reopened.entries(old.first().batch)), old);
}

TEST_F(HistoryStoreTest, CallsReturnAtOnceWhileTheQueueOpensTheDatabase)
{
    // The database's opening fails here, and the line it logs stops the thread that opens it until released: every
    // call made meanwhile must already have returned, its work still to come.
    blockDatabase();
    test::LogCapture log;
    // Has to be set before the store is made, since the database's opening may log at once on its
    // own thread.
    log.holdOtherThreads();
    HistoryStore store(file);
    const QList<HistoryEntry> entries = test::makeEntries(3);
    QCoro::Task<> saving = store.save(entries);
    QCoro::Task<QList<HistoryEntry>> loading = store.load();
    QCoro::Task<bool> opened = store.hasDatabase();

    // Blocks until the opening has logged, then shows that it ran on another thread. Had one of
    // the three calls waited for the opening, this line would never be reached, because only the
    // test's own thread lets the held one go.
    EXPECT_NE(log.waitForLine().thread, QThread::currentThread());
    EXPECT_FALSE(saving.isReady());
    EXPECT_FALSE(loading.isReady());
    // Must come before the awaits: the tasks can't finish while the thread they depend on is held.
    log.release();

    test::await(std::move(saving));
    // The load was asked for after the save, so it must already see the three entries although
    // neither had finished when it was called.
    EXPECT_EQ(test::await(std::move(loading)), entries);
    EXPECT_FALSE(test::await(std::move(opened)));
    EXPECT_EQ(test::await(HistoryStore(file).load()), entries);
}

TEST_F(HistoryStoreTest, AnEarlierJsonHistoryMovesIntoTheNewDatabase)
{
    const QList<HistoryEntry> entries = test::makeEntries(3);
    // Written before any store exists, so the first store finds a filled JSON file beside a
    // database it has yet to create.
    writeFile(json::compactText(json::Coder<QList<HistoryEntry>>::encode(entries).toArray()));
    EXPECT_EQ(test::await(HistoryStore(file).load()), entries);

    // With the file gone the database is the only source left, so the entries can come back only
    // if the first load copied them there.
    QFile::remove(file.path());
    HistoryStore again(file);
    EXPECT_EQ(test::await(again.load()), entries);
    EXPECT_EQ(test::await(again.entries(entries.first().batch)), entries);
}

TEST_F(HistoryStoreTest, ARunWithoutTheDatabaseLosesNothingAtTheNextLoad)
{
    // Separate batches let the end of the test ask for the later entries alone.
    const QList<HistoryEntry> earlier = test::makeEntries(3), later = test::makeEntries(2);
    {
        HistoryStore store(file);
        test::await(store.save(earlier));
    }
    {
        // Another process holding the database keeps this run on the JSON file alone.
        SqliteDatabase blocker = *SqliteDatabase::open(FileUrl::fromPath(databasePath));
        // When a database is in WAL mode, BEGIN EXCLUSIVE alone still lets other connections read.
        // The exclusive locking mode keeps them out as well, so the store's opening fails.
        ASSERT_TRUE(blocker.execute("PRAGMA locking_mode = EXCLUSIVE"));
        ASSERT_TRUE(blocker.execute("BEGIN EXCLUSIVE"));
        HistoryStore store(file);
        ASSERT_FALSE(test::await(store.hasDatabase()));
        EXPECT_EQ(test::await(store.load()), earlier);
        // Only the JSON file gets this save, so from here it holds five entries while the database
        // still has three. At the end of the block the store goes first and then the blocker,
        // which frees the database for the next store.
        test::await(store.save(earlier + later));
    }

    HistoryStore store(file);
    ASSERT_TRUE(test::await(store.hasDatabase()));
    EXPECT_EQ(test::await(store.load()), earlier + later);
    // Without a database a lookup by batch gives nothing, so finding the two later entries shows
    // that the load brought them from the file into the database.
    EXPECT_EQ(test::await(store.entries(later.first().batch)), later);
}

TEST_F(HistoryStoreTest, EveryFileIdComesBackExactly)
{
    // Some file systems hand out inode numbers past the signed 64-bit range.
    QList<HistoryEntry> entries = test::makeEntries(6);
    const quint64 largest = std::numeric_limits<quint64>::max();
    // None of these six values fits a double exactly: 2^53 + 1 is the first whole number a double
    // misses, and 2^63 - 512 lies halfway between two neighbouring doubles. The last three also
    // exceed the signed 64-bit integers SQLite stores, so both the JSON and the database path are
    // put to the test.
    const quint64 fileIDs[] = {(1ULL << 53) + 1, (1ULL << 63) - 512, (1ULL << 63) - 1,
                               (1ULL << 63) + 1, largest - 1023,     largest};
    for (qsizetype n = 0; n < entries.size(); ++n)
        entries[n].fileID = fileIDs[n];

    {
        HistoryStore store(file);
        ASSERT_TRUE(test::await(store.hasDatabase()));
        test::await(store.save(entries));
    }
    // Looks at the raw text, because parsing it could round a number and hide the loss. The comma
    // after the digits rules out a longer number that merely starts the same way.
    for (const quint64 fileID : fileIDs)
        EXPECT_TRUE(fileBytes().contains("\"fileID\":" + QByteArray::number(fileID) + ',')) << fileID;
    EXPECT_EQ(test::await(HistoryStore(file).load()), entries);

    // The database file has to go first, as a folder can't be made where a file stands. The first
    // load above used the database; the one below has only the JSON file to read.
    QFile::remove(databasePath);
    blockDatabase();
    EXPECT_EQ(test::await(HistoryStore(file).load()), entries);
}

// A short file is decoded on the calling thread, a long one in chunks on several: the same entries are skipped and
// the rest keep their order either way.
TEST_F(HistoryStoreTest, ABadEntryIsSkippedAndTheFileKeptAside)
{
    // The short list spoils the middle one of 3 entries; the long one spoils the first, the last
    // and one inside 600, so both ends are covered.
    for (const QList<qsizetype> &bad : {QList<qsizetype>{1}, QList<qsizetype>{0, 256, 599}}) {
        const qsizetype size = bad.size() == 1 ? 3 : 600;
        SCOPED_TRACE(size);
        // Clears the round before, including the folder blocking the database and the copy kept
        // aside; otherwise the second round would count two copies.
        QDir(support.path()).removeRecursively();
        const QList<HistoryEntry> entries = test::makeEntries(size);
        QJsonArray array = json::Coder<QList<HistoryEntry>>::encode(entries).toArray();
        QList<HistoryEntry> expected;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            if (!bad.contains(index)) {
                expected.append(entries[index]);
                continue;
            }
            QJsonObject broken = array[index].toObject();
            // An entry without this field can't be decoded, though the array around it remains
            // valid JSON. That separates one bad entry from a file that can't be parsed at all.
            broken.remove("undone"_L1);
            array[index] = broken;
        }
        const QByteArray original = json::compactText(array);
        writeFile(original);
        blockDatabase();

        HistoryStore store(file);
        ASSERT_FALSE(test::await(store.hasDatabase()));
        const QList<HistoryEntry> loaded = test::await(store.load());
        EXPECT_EQ(loaded, expected);

        // Saving the survivors rewrites the file without the bad entries, so the copy kept aside,
        // compared byte for byte below, is then the only place they still exist.
        test::await(store.save(loaded));
        const QStringList aside = QDir(support.path()).entryList({u"history.json.unreadable-*"_s});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(support.appending(aside.first()).path());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), original);
    }
}

TEST_F(HistoryStoreTest, AnUnreadableFileNeitherEmptiesTheHistoryNorIsLost)
{
    HistoryStore store(file);
    const QList<HistoryEntry> entries = test::makeEntries(4);
    store.save(entries);
    // The flush has to finish before the broken text is written, or a pending write could replace
    // it and the load would find a good file.
    test::await(store.flush());
    writeFile("[{\"id\":");

    EXPECT_EQ(test::await(store.load()), entries);
    EXPECT_EQ(QDir(support.path()).entryList({u"history.json.unreadable-*"_s}).size(), 1);
}

TEST_F(HistoryStoreTest, WithoutADatabaseTheFileIsWrittenBeforeSaveCompletes)
{
    blockDatabase();
    HistoryStore store(file);
    const QList<HistoryEntry> entries = test::makeEntries(5002);
    // No flush follows, on purpose: awaiting the save alone must be enough for the file to be
    // complete.
    test::await(store.save(entries));
    EXPECT_EQ(fileArray().size(), HistoryStore::recent);
    // 5002 entries are two more than the file takes, so the first two are dropped for good and
    // mid(2) is what remains.
    EXPECT_EQ(test::await(store.load()), entries.mid(2));
    EXPECT_TRUE(test::await(store.entries(entries.first().batch)).isEmpty());
}

TEST_F(HistoryStoreTest, SavesRunInOrderAndAnEmptyListWritesAnEmptyArray)
{
    HistoryStore store(file);
    const QList<HistoryEntry> first = test::makeEntries(3), second = test::makeEntries(2);
    // Neither save is awaited, so the file ends up with the second list only if the two run in the
    // order they were asked for.
    store.save(first);
    store.save(second);
    test::await(store.flush());
    EXPECT_EQ(json::Coder<QList<HistoryEntry>>::decode(fileArray()), second);

    store.save({});
    test::await(store.flush());
    EXPECT_EQ(fileBytes(), "[]");
    // Saving replaces what the file holds but only adds to the database. After saves of three
    // entries, two and none, the file is an empty array and the load still gives all five; clear
    // is the call that removes entries.
    EXPECT_EQ(test::await(store.load()), first + second);
}

TEST_F(HistoryStoreTest, ClearLeavesNothingToLoad)
{
    HistoryStore store(file);
    // Left unawaited so that the clear is asked for while the save may still be pending; it must
    // remove that save's entries too.
    store.save(test::makeEntries(3));
    test::await(store.clear());
    EXPECT_FALSE(QFile::exists(file.path()));
    EXPECT_TRUE(test::await(store.load()).isEmpty());
}

// A start loads the history ahead, then takes it: a change asked for meanwhile is in what it takes.
TEST_F(HistoryStoreTest, ALoadAheadGivesWhatIsStoredWhenItIsTaken)
{
    const QList<HistoryEntry> stored = test::makeEntries(3), later = test::makeEntries(2);
    struct Case
    {
        const char *meanwhile;
        std::function<void(HistoryStore &)> change;
        QList<HistoryEntry> taken;
    };
    // Each case pairs a change with what must be taken: the 3 stored entries, those and the 2
    // later ones, or nothing after a clear.
    const Case cases[] = {
        {"nothing", [](HistoryStore &) {}, stored},
        {"a save", [&](HistoryStore &store) { store.save(stored + later); }, stored + later},
        {"a save in the background", [&](HistoryStore &store) { store.saveInBackground(stored + later, [] {}); },
         stored + later},
        {"a clear", [](HistoryStore &store) { store.clear(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        {
            // Clears before saving because a save doesn't remove database rows, so the two later
            // entries of one case would otherwise turn up in the next.
            HistoryStore earlier(file);
            test::await(earlier.clear());
            test::await(earlier.save(stored));
        }
        HistoryStore store(file);
        store.loadAhead();
        // Runs between the start of the load and its taking, and no task it returns is awaited;
        // loadWaiting alone has to account for the change.
        c.change(store);
        EXPECT_EQ(store.loadWaiting(), c.taken);
        // Taken once: the next wait loads afresh.
        EXPECT_EQ(store.loadWaiting(), c.taken);
    }
}

TEST_F(HistoryStoreTest, TheJournalForgetsAMoveOnlyOnceItsEntryIsCommitted)
{
    auto journal = std::make_shared<MoveJournal>(support.appending(QString::fromLatin1(MoveJournal::fileName)));
    HistoryStore store(file, journal);
    // The store must have its database open before the blocker takes the lock; otherwise it would
    // run on JSON alone and no row would be refused.
    ASSERT_TRUE(test::await(store.hasDatabase()));
    // Announced through the event loop before the flush that follows a save resumes.
    QList<QList<HistoryEntry>> saved;
    QObject::connect(&store, &HistoryStore::saved,
                     [&saved](const QList<HistoryEntry> &durable) { saved.append(durable); });
    const QList<HistoryEntry> entries = test::makeEntries(2);
    for (const HistoryEntry &entry : entries)
        journal->noteMove(entry);

    {
        // Another connection holding the write lock makes the save's rows fail.
        SqliteDatabase blocker = *SqliteDatabase::open(FileUrl::fromPath(databasePath));
        ASSERT_TRUE(blocker.execute("BEGIN EXCLUSIVE"));
        store.save(entries);
        test::await(store.flush());
        EXPECT_TRUE(QFile::exists(journal->url().path()));
        // A save whose rows fail is still announced, with an empty list, as nothing became
        // durable. The value here is a list holding one empty list, not an empty list.
        EXPECT_EQ(saved, QList<QList<HistoryEntry>>{{}});
        ASSERT_TRUE(blocker.execute("COMMIT"));
    }

    // The same entries are saved again now that the lock is gone. This time they are committed,
    // the journal drops both moves and its file disappears, and the second announcement names both
    // entries.
    store.save(entries);
    test::await(store.flush());
    EXPECT_FALSE(QFile::exists(journal->url().path()));
    EXPECT_EQ(saved, (QList<QList<HistoryEntry>>{{}, entries}));
}

TEST_F(HistoryStoreTest, ReplayAfterACrashRestoresTheUnsavedMoves)
{
    auto journal = std::make_shared<MoveJournal>(support.appending(QString::fromLatin1(MoveJournal::fileName)));
    const QList<HistoryEntry> savedRun = test::makeEntries(2);
    {
        HistoryStore store(file, journal);
        store.save(savedRun);
        test::await(store.flush());
    }
    // Noted in the journal after the store has gone and never saved, which is the state a crash
    // between a move and its save leaves behind. The destination is a real file in the temporary
    // folder.
    HistoryEntry lost = test::makeEntries(1).first();
    lost.to = FileUrl::fromPath(folder.write(u"Documents/lost.pdf"_s, "data"));
    journal->noteMove(lost);

    HistoryStore store(file, journal);
    QList<HistoryEntry> history = test::await(store.load());
    // Takes the loaded history so that the journal can tell which moves are absent from it; here
    // that is the lost one alone.
    const MoveJournal::Unsaved unsaved = journal->unsaved(history);
    ASSERT_EQ(unsaved.moves, QList<HistoryEntry>{lost});
    history += unsaved.moves;
    store.save(history);
    // The journal is cleared only after the save holding the restored move has been asked for, and
    // the flush then waits for that save.
    journal->clear();
    test::await(store.flush());
    EXPECT_EQ(test::await(HistoryStore(file).load()), savedRun + QList<HistoryEntry>{lost});
}
