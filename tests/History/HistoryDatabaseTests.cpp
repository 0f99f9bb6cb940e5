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

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class HistoryDatabaseTest : public testing::Test
{
protected:
    test::TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.filePath(u"support/history.sqlite"_s));

    // A second connection, to look at or damage the rows behind the database's back.
    SqliteDatabase peek() const { return *SqliteDatabase::open(url); }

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
    SqliteDatabase raw = peek();
    EXPECT_EQ(raw.userVersion(), HistoryDatabase::schemaVersion);
    auto index = raw.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'entries_batch'");
    EXPECT_EQ(index->step(), SqliteStatement::Step::row);
    auto mode = raw.prepare("PRAGMA journal_mode");
    ASSERT_EQ(mode->step(), SqliteStatement::Step::row);
    EXPECT_EQ(mode->columnBlob(0), "wal");

    auto again = HistoryDatabase::open(url);
    EXPECT_FALSE(again->isEmpty());
    EXPECT_EQ(again->newest(10), entries);
}

TEST_F(HistoryDatabaseTest, AdoptsATableMadeBeforeVersionsAndRefusesANewerSchema)
{
    const HistoryEntry entry = test::makeEntries(1).first();
    {
        ASSERT_TRUE(QDir().mkpath(url.parent().path()));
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

    ASSERT_TRUE(peek().setUserVersion(HistoryDatabase::schemaVersion + 1));
    EXPECT_FALSE(HistoryDatabase::open(url));
    EXPECT_FALSE(HistoryDatabase::open(FileUrl::fromPath(folder.write(u"not-a-database.sqlite"_s, "plain text"))));
}

TEST_F(HistoryDatabaseTest, NewestAnswersTheLastRowsOldestFirst)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> entries = test::makeEntries(7000);
    database->write(entries);
    EXPECT_EQ(database->newest(5000), entries.mid(2000));
    EXPECT_EQ(database->newest(8000).size(), 7000);
}

TEST_F(HistoryDatabaseTest, BatchAnswersItsEntriesInOrder)
{
    auto database = HistoryDatabase::open(url);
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
    database->write(entries);
    entries[2].undone = true;
    database->write(entries);

    EXPECT_EQ(rowids(), rows);
    EXPECT_EQ(database->newest(5), entries.mid(1));
}

TEST_F(HistoryDatabaseTest, ABadRowIsSkippedAndKept)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> entries = test::makeEntries(4);
    database->write(entries);
    damageRow(entries[1].id, historyRow(entries[1]).left(30));
    damageRow(entries[2].id, QByteArray());

    const QList<HistoryEntry> expected{entries[0], entries[3]};
    test::LogCapture log;
    EXPECT_EQ(database->newest(10), expected);
    EXPECT_EQ(database->batch(entries[0].batch), expected);
    EXPECT_EQ(rowids().size(), 4);
    // One line for each row passed over, naming the database.
    const QStringList lines = log.messages("pellam.history");
    EXPECT_EQ(lines.size(), 4);
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(url.path())) << line.toStdString();
}

TEST_F(HistoryDatabaseTest, WriteRewritesTheJsonFileWithTheNewestEntries)
{
    auto database = HistoryDatabase::open(url);
    const QString json = folder.filePath(u"support/history.json"_s);
    const QList<HistoryEntry> entries = test::makeEntries(5003);
    database->write(entries, FileUrl::fromPath(json));
    QFile::remove(json);
    database->write(entries, FileUrl::fromPath(json));

    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_EQ(array.size(), 5000);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(array.first()), entries[3]);
    EXPECT_EQ(database->newest(6000).size(), 5003);
}

TEST_F(HistoryDatabaseTest, ClearEmptiesTheTableAndTheNextWriteStoresEverything)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> entries = test::makeEntries(3);
    database->write(entries);
    database->clear();
    EXPECT_TRUE(database->isEmpty());
    database->write(entries);
    EXPECT_EQ(database->newest(5), entries);
}

TEST_F(HistoryDatabaseTest, SavedAnswersOnlyWhatIsCommitted)
{
    auto database = HistoryDatabase::open(url);
    const QList<HistoryEntry> stored = test::makeEntries(2);
    database->write(stored);

    QList<HistoryEntry> durable{HistoryEntry{}};
    const QList<HistoryEntry> pending = test::makeEntries(2);
    SqliteDatabase blocker = peek();
    ASSERT_TRUE(blocker.execute("BEGIN EXCLUSIVE"));
    durable = database->write(stored + pending);
    EXPECT_EQ(durable, stored);

    ASSERT_TRUE(blocker.execute("COMMIT"));
    durable = database->write(stored + pending);
    EXPECT_EQ(durable, stored + pending);
}
