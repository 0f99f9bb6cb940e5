// The history database: schema and upgrades, newest and batch queries, saves of changed rows only, bad rows.
#include "Foundation/Sqlite.h"
#include "History/HistoryDatabase.h"
#include "Support/HistoryEntries.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// While it lives, SQLite's default file-system layer is a stand-in that passes every call on and counts the syncs of
// write-ahead logs.
class WalSyncCounter
{
public:
    // Copies the default layer's table and replaces its open function, so calls such as deleting a
    // file run the real code directly. It affects connections opened after this point, as a
    // connection keeps the layer it was opened with.
    WalSyncCounter()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "wal-sync-counter";
        // SQLite allocates this many bytes for each open file, so it must cover the header and the
        // real layer's file behind it.
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        // The copied link belongs to SQLite's own list of layers, and registering sets it anew.
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &open;
        s_syncs = 0;
        // The 1 makes this layer the default, which is how a database opened without naming a
        // layer comes to use it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    // Connections opened through the counter must be closed first, as their files still call into
    // it. Declaring the counter before the database gives that order at the end of a scope.
    ~WalSyncCounter()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    // SQLite keeps the address of m_vfs, so a copy would not be the registered layer, yet its
    // destructor would still change the registration.
    WalSyncCounter(const WalSyncCounter &) = delete;
    WalSyncCounter &operator=(const WalSyncCounter &) = delete;

    static int syncs() { return s_syncs; }

private:
    // SQLite calls plain functions that know nothing of this object, so the state they need is
    // static. Two counters alive at once would share it, and the second would take the first for
    // the real layer.
    static inline sqlite3_vfs *s_real = nullptr;
    static inline std::atomic<int> s_syncs = 0;

    // The real layer's file lies right after this header.
    struct File
    {
        // This must stay the first member, because SQLite hands over a sqlite3_file pointer that
        // is cast to File.
        sqlite3_file base;
        sqlite3_file *real;
        bool wal;
    };
    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }
    static const sqlite3_io_methods *methods(sqlite3_file *file) { return real(file)->pMethods; }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *wrapper = reinterpret_cast<File *>(file);
        // The address right after the header, inside the same allocation that szOsFile asked for.
        wrapper->real = reinterpret_cast<sqlite3_file *>(wrapper + 1);
        // The flags are seen just once, at opening, and a later sync call does not tell what kind
        // of file it is for.
        wrapper->wal = (flags & SQLITE_OPEN_WAL) != 0;
        const int result = s_real->xOpen(s_real, name, wrapper->real, flags, outFlags);
        // SQLite closes a file whose pMethods is set even when opening it failed. Following the
        // real layer here means close is passed on only if there is something to close.
        file->pMethods = wrapper->real->pMethods ? &s_methods : nullptr;
        return result;
    }

    // The entries follow the field order of sqlite3_io_methods. Version 3 promises the shared
    // memory calls, which a write-ahead log needs, and the fetch calls, so the real layer must
    // have both.
    static constexpr sqlite3_io_methods s_methods = {
        3,
        [](sqlite3_file *f) { return methods(f)->xClose(real(f)); },
        [](sqlite3_file *f, void *data, int size, sqlite3_int64 at) {
            return methods(f)->xRead(real(f), data, size, at);
        },
        [](sqlite3_file *f, const void *data, int size, sqlite3_int64 at) {
            return methods(f)->xWrite(real(f), data, size, at);
        },
        [](sqlite3_file *f, sqlite3_int64 size) { return methods(f)->xTruncate(real(f), size); },
        [](sqlite3_file *f, int flags) {
            // Syncs of the main database file, such as those of a checkpoint, are passed on
            // without being counted.
            if (reinterpret_cast<File *>(f)->wal)
                ++s_syncs;
            return methods(f)->xSync(real(f), flags);
        },
        [](sqlite3_file *f, sqlite3_int64 *size) { return methods(f)->xFileSize(real(f), size); },
        [](sqlite3_file *f, int level) { return methods(f)->xLock(real(f), level); },
        [](sqlite3_file *f, int level) { return methods(f)->xUnlock(real(f), level); },
        [](sqlite3_file *f, int *out) { return methods(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file *f, int op, void *argument) { return methods(f)->xFileControl(real(f), op, argument); },
        [](sqlite3_file *f) { return methods(f)->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return methods(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file *f, int region, int size, int extend, void volatile **at) {
            return methods(f)->xShmMap(real(f), region, size, extend, at);
        },
        [](sqlite3_file *f, int offset, int count, int flags) {
            return methods(f)->xShmLock(real(f), offset, count, flags);
        },
        [](sqlite3_file *f) { methods(f)->xShmBarrier(real(f)); },
        [](sqlite3_file *f, int remove) { return methods(f)->xShmUnmap(real(f), remove); },
        [](sqlite3_file *f, sqlite3_int64 at, int size, void **out) {
            return methods(f)->xFetch(real(f), at, size, out);
        },
        [](sqlite3_file *f, sqlite3_int64 at, void *data) { return methods(f)->xUnfetch(real(f), at, data); },
    };

    sqlite3_vfs m_vfs{};
};

class HistoryDatabaseTest : public testing::Test
{
protected:
    test::TempFolder folder;
    // Built from folder, so folder has to be declared before it.
    const FileUrl url = FileUrl::fromPath(folder.filePath(u"support/history.sqlite"_s));

    // A second connection, to look at or damage the rows behind the database's back.
    SqliteDatabase peek() const { return *SqliteDatabase::open(url); }

    // Rows that are deleted and inserted again can get new rowids, so comparing this list before
    // and after a save shows whether rows were updated in place.
    QList<qint64> rowids()
    {
        QList<qint64> list;
        SqliteDatabase database = peek();
        auto statement = database.prepare("SELECT rowid FROM entries ORDER BY rowid");
        while (statement->step() == SqliteStatement::Step::row)
            list.append(statement->columnInt64(0));
        return list;
    }

    void damageRow(const QUuid &id, const QByteArray &row)
    {
        SqliteDatabase database = peek();
        auto statement = database.prepare("UPDATE entries SET entry = ? WHERE id = ?");
        ASSERT_TRUE(statement->bindBlob(1, row));
        // Ids are stored as upper-case text without braces. Any other spelling would match no row,
        // and the update would still finish without an error.
        ASSERT_TRUE(statement->bind(2, id.toString(QUuid::WithoutBraces).toUpper()));
        ASSERT_EQ(statement->step(), SqliteStatement::Step::done);
    }
};

} // namespace

TEST_F(HistoryDatabaseTest, CreatesTheSchemaAndKeepsRowsAcrossOpenings)
{
    const QList<HistoryEntry> entries = test::makeEntries(3);
    {
        auto database = HistoryDatabase::open(url);
        ASSERT_TRUE(database);
        EXPECT_TRUE(database->isEmpty());
        database->write(entries);
    }
    // The first database was closed at the end of its scope, so this connection and the reopened
    // one see what was stored in the file.
    SqliteDatabase raw = peek();
    EXPECT_EQ(raw.userVersion(), HistoryDatabase::schemaVersion);
    auto index = raw.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'entries_batch'");
    EXPECT_EQ(index->step(), SqliteStatement::Step::row);
    // Write-ahead logging is recorded in the database file, so a second connection reports it as
    // well.
    auto mode = raw.prepare("PRAGMA journal_mode");
    ASSERT_EQ(mode->step(), SqliteStatement::Step::row);
    EXPECT_EQ(mode->columnBlob(0), "wal");

    auto again = HistoryDatabase::open(url);
    EXPECT_FALSE(again->isEmpty());
    EXPECT_EQ(again->newest(10), entries);
}

TEST_F(HistoryDatabaseTest, AWriteIsOnDiskBeforeItAnswers)
{
    // The journal forgets a move once its row is committed, so each commit must sync the log it lands in.
    const WalSyncCounter counter;
    // Opened after the counter is in place, or its files would go through the real layer
    // uncounted.
    auto database = HistoryDatabase::open(url);
    ASSERT_TRUE(database);
    for (int write = 1; write <= 3; ++write) {
        // Read anew in each round, so syncs from creating the schema or from an earlier write do
        // not count for this one.
        const int before = counter.syncs();
        // Each round makes new entries, because saving the same ones again would change no row and
        // leave nothing to sync.
        database->write(test::makeEntries(2));
        EXPECT_GT(counter.syncs(), before) << "write " << write;
    }
}

TEST_F(HistoryDatabaseTest, AdoptsATableMadeBeforeVersionsAndRefusesANewerSchema)
{
    const HistoryEntry entry = test::makeEntries(1).first();
    {
        // SQLite creates a missing file but not a missing folder.
        ASSERT_TRUE(QDir().mkpath(url.parent().path()));
        // A table made by hand, without a user version and without the batch index. Opening it
        // must keep the row and raise the version.
        SqliteDatabase raw = *SqliteDatabase::open(url);
        ASSERT_TRUE(
            raw.execute("CREATE TABLE entries (id TEXT PRIMARY KEY, batch TEXT NOT NULL, entry BLOB NOT NULL)"));
        auto insert = raw.prepare("INSERT INTO entries (id, batch, entry) VALUES (?, ?, ?)");
        ASSERT_TRUE(insert->bind(1, entry.id.toString(QUuid::WithoutBraces).toUpper()));
        ASSERT_TRUE(insert->bind(2, entry.batch.toString(QUuid::WithoutBraces).toUpper()));
        ASSERT_TRUE(insert->bindBlob(3, historyRow(entry)));
        ASSERT_EQ(insert->step(), SqliteStatement::Step::done);
    }
    EXPECT_EQ(HistoryDatabase::open(url)->newest(5), QList<HistoryEntry>{entry});
    EXPECT_EQ(peek().userVersion(), HistoryDatabase::schemaVersion);

    // One version above the known one stands for a file with a newer schema, which open refuses
    // instead of reading.
    ASSERT_TRUE(peek().setUserVersion(HistoryDatabase::schemaVersion + 1));
    EXPECT_FALSE(HistoryDatabase::open(url));
    EXPECT_FALSE(HistoryDatabase::open(FileUrl::fromPath(folder.write(u"not-a-database.sqlite"_s, "plain text"))));
}

TEST_F(HistoryDatabaseTest, NewestAnswersTheLastRowsOldestFirst)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> entries = test::makeEntries(7000);
    database->write(entries);
    // Of 7000 rows the last 5000 are those from index 2000 on, in the order they were written.
    EXPECT_EQ(database->newest(5000), entries.mid(2000));
    EXPECT_EQ(database->newest(8000).size(), 7000);
}

TEST_F(HistoryDatabaseTest, BatchAnswersItsEntriesInOrder)
{
    auto database = HistoryDatabase::open(url);
    // The entries of one makeEntries call share a batch, and both batches are saved in one write,
    // so the query has to tell them apart.
    const QList<HistoryEntry> first = test::makeEntries(3), second = test::makeEntries(2);
    database->write(first + second);
    EXPECT_EQ(database->batch(first[0].batch), first);
    EXPECT_EQ(database->batch(second[0].batch), second);
    EXPECT_TRUE(database->batch(QUuid::createUuid()).isEmpty());
}

TEST_F(HistoryDatabaseTest, StoresOnlyChangedEntriesInTheirOwnRows)
{
    auto database = HistoryDatabase::open(url);
    QList<HistoryEntry> entries = test::makeEntries(3);
    database->write(entries);
    const QList<qint64> rows = rowids();

    // A row changed behind its back shows whether a save touched it.
    damageRow(entries[0].id, "marker");
    // Nothing differs from the last save, so the marker must survive this write and also the next
    // one, where just the third entry has changed.
    database->write(entries);
    entries[2].undone = true;
    database->write(entries);

    EXPECT_EQ(rowids(), rows);
    // The marker does not decode, so the first entry is missing here. Had a save rewritten its
    // row, the entry would be back in the list.
    EXPECT_EQ(database->newest(5), entries.mid(1));
}

// A short history is decoded on the calling thread, a long one in chunks on several: the same rows are skipped and
// the rest keep their order either way.
TEST_F(HistoryDatabaseTest, ABadRowIsSkippedAndKept)
{
    struct Case
    {
        qsizetype size;
        QList<qsizetype> bad;
    };
    // The long case damages the first and last rows and the neighbours 255 and 256, places where a
    // split into chunks could lose or reorder rows.
    for (const Case &shape : {Case{4, {1, 2}}, Case{1000, {0, 255, 256, 700, 999}}}) {
        SCOPED_TRACE(shape.size);
        // Each round starts without the last one's files. A log left behind could otherwise be
        // taken for part of the new database.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(url.path() + QLatin1String(suffix));
        auto database = HistoryDatabase::open(url);
        const QList<HistoryEntry> entries = test::makeEntries(shape.size);
        database->write(entries);
        QList<HistoryEntry> expected;
        // Even rows are cut to 30 bytes and odd rows are emptied. In the short case row 1 becomes
        // empty, row 2 is cut, and entries 0 and 3 are expected.
        for (qsizetype index = 0; index < entries.size(); ++index) {
            if (!shape.bad.contains(index))
                expected.append(entries[index]);
            else if (index % 2 == 0)
                damageRow(entries[index].id, historyRow(entries[index]).left(30));
            else
                damageRow(entries[index].id, QByteArray());
        }

        // Capturing starts after the writes, so the lines counted below come from the two reads.
        test::LogCapture log;
        EXPECT_EQ(database->newest(shape.size + 10), expected);
        EXPECT_EQ(database->batch(entries[0].batch), expected);
        // Skipping a row while reading must not delete it.
        EXPECT_EQ(rowids().size(), shape.size);
        // One line for each row passed over, naming the database.
        const QStringList lines = log.messages("pellam.history");
        // newest and batch each pass over every bad row, so five bad rows give ten lines.
        EXPECT_EQ(lines.size(), 2 * shape.bad.size());
        for (const QString &line : lines)
            EXPECT_TRUE(line.contains(url.path())) << line.toStdString();
    }
}

TEST_F(HistoryDatabaseTest, WriteRewritesTheJsonFileWithTheNewestEntries)
{
    auto database = HistoryDatabase::open(url);
    const QString json = folder.filePath(u"support/history.json"_s);
    const QList<HistoryEntry> entries = test::makeEntries(5003);
    database->write(entries, FileUrl::fromPath(json));
    QFile::remove(json);
    // No entry has changed since the first write, yet the removed JSON file must come back.
    database->write(entries, FileUrl::fromPath(json));

    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_EQ(array.size(), 5000);
    // Of 5003 entries the file holds the last 5000, so it begins with index 3, while the table
    // keeps them all.
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(array.first()), entries[3]);
    EXPECT_EQ(database->newest(6000).size(), 5003);
}

TEST_F(HistoryDatabaseTest, AdoptStoresOnlyTheEntriesItLacksAfterTheRest)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> stored = test::makeEntries(3), lacking = test::makeEntries(2);
    database->write(stored);

    // An older copy of a stored entry leaves its row alone.
    QList<HistoryEntry> copies = stored;
    copies[1].undone = true;
    // The new entries come first in the list but get the next rows in the table, so they are read
    // after the stored ones.
    database->adopt(lacking + copies);
    EXPECT_EQ(database->newest(10), stored + lacking);
}

TEST_F(HistoryDatabaseTest, ClearEmptiesTheTableAndTheNextWriteStoresEverything)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> entries = test::makeEntries(3);
    database->write(entries);
    database->clear();
    EXPECT_TRUE(database->isEmpty());
    // clear must also forget what was saved before. Otherwise these same entries would look
    // unchanged and the table would stay empty.
    database->write(entries);
    EXPECT_EQ(database->newest(5), entries);
}

TEST_F(HistoryDatabaseTest, SavedAnswersOnlyWhatIsCommitted)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> stored = test::makeEntries(2);
    database->write(stored);

    // Starts with a blank entry, so the check below cannot pass on a list that was never assigned.
    QList<HistoryEntry> durable{HistoryEntry{}};
    const QList<HistoryEntry> pending = test::makeEntries(2);
    SqliteDatabase blocker = peek();
    // The open transaction holds SQLite's write lock, so the next save cannot commit.
    ASSERT_TRUE(blocker.execute("BEGIN EXCLUSIVE"));
    durable = database->write(stored + pending);
    // Entries from the earlier save still count as stored, while the two that failed to commit are
    // left out.
    EXPECT_EQ(durable, stored);

    ASSERT_TRUE(blocker.execute("COMMIT"));
    // The same list again must store the pending entries, so the failed save may not have marked
    // them as saved.
    durable = database->write(stored + pending);
    EXPECT_EQ(durable, stored + pending);
}
