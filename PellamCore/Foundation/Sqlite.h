// A thin RAII layer over the SQLite C library: a connection, prepared statements with bound values, transactions.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace pellam {

class SqliteStatement;

// One connection, closed when the object goes. Opened in SQLite's full-mutex mode, but each owner still keeps all its
// use on one thread or serial queue. Nothing here throws: failures answer false or nothing, and lastError() says why.
class SqliteDatabase
{
public:
    // Opens (creating when missing) the database file; nothing when SQLite refuses, which is logged with its reason.
    static std::optional<SqliteDatabase> open(const FileUrl &file);

    SqliteDatabase(SqliteDatabase &&) noexcept = default;
    SqliteDatabase &operator=(SqliteDatabase &&) noexcept = default;

    // Runs SQL text that takes no values (schema, pragmas, BEGIN/COMMIT).
    [[nodiscard]] bool execute(const char *sql);
    // A prepared statement; nothing when the text does not prepare. Values only ever go in through bind().
    [[nodiscard]] std::optional<SqliteStatement> prepare(const char *sql);

    // PRAGMA user_version: the schema version this database was last brought to.
    [[nodiscard]] std::optional<int> userVersion();
    [[nodiscard]] bool setUserVersion(int version);

    QString lastError() const;
    sqlite3 *handle() const { return m_handle.get(); }

private:
    struct Close
    {
        void operator()(sqlite3 *handle) const;
    };
    explicit SqliteDatabase(sqlite3 *handle) : m_handle(handle) {}

    std::unique_ptr<sqlite3, Close> m_handle;
};

// A prepared statement, finalized when the object goes. Bound text and blobs are copied by SQLite.
class SqliteStatement
{
public:
    enum class Step { row, done, failed };

    SqliteStatement(SqliteStatement &&) noexcept = default;
    SqliteStatement &operator=(SqliteStatement &&) noexcept = default;

    // Parameters count from 1.
    bool bind(int index, qint64 value);
    bool bind(int index, const QString &text);
    bool bindBlob(int index, const QByteArray &bytes);

    [[nodiscard]] Step step();
    // Ready to run again with new values.
    void reset();

    qint64 columnInt64(int column) const;
    // A copy of the column's bytes; empty for NULL and for an empty blob.
    QByteArray columnBlob(int column) const;
    QString columnText(int column) const;
    bool columnIsNull(int column) const;

private:
    friend class SqliteDatabase;
    struct Finalize
    {
        void operator()(sqlite3_stmt *statement) const;
    };
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}

    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
};

// BEGIN on creation; ROLLBACK when it goes without commit(), so a failed step never leaves a transaction open.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase &database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    // False when BEGIN failed: nothing may be written under it.
    [[nodiscard]] bool isOpen() const { return m_open; }
    // True once COMMIT has succeeded: with the file's durability settings, the changes are on disk.
    [[nodiscard]] bool commit();

private:
    SqliteDatabase &m_database;
    bool m_open = false;
};

} // namespace pellam
