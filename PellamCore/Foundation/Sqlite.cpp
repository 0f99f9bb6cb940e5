// The SQLite wrapper's calls into the C library.
#include "Foundation/Sqlite.h"

#include "Foundation/Logging.h"

#include <sqlite3.h>

namespace pellam {

// Wraps SQLite's connection and statement handles and turns its result codes into bools, optionals
// and Step values. A connection from open() prepares statements; each is bound, stepped, read
// column by column while a row is current, and reset before it is run again. SqliteTransaction
// sends BEGIN, COMMIT and ROLLBACK through execute() on a database it only refers to, so the
// database must stay in place and outlive it.
std::optional<SqliteDatabase> SqliteDatabase::open(const FileUrl &file)
{
    sqlite3 *handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int result = sqlite3_open_v2(file.nativePath().constData(), &handle, flags, nullptr);
    // Wrapped before the result is looked at, because SQLite usually hands back a handle even when
    // opening fails, and that one must be closed too.
    SqliteDatabase database(handle);
    if (result == SQLITE_OK)
        return database;
    // The reason lives only on the failed handle, so it is told here, once.
    qCWarning(logFoundation) << "SQLite database" << file.path() << "not opened:" << database.lastError();
    return std::nullopt;
}

// sqlite3_close() refuses while statements are still unfinalized, so each SqliteStatement has to
// go before its database.
void SqliteDatabase::Close::operator()(sqlite3 *handle) const
{
    sqlite3_close(handle);
}

bool SqliteDatabase::execute(const char *sql)
{
    return sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<SqliteStatement> SqliteDatabase::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    // With length -1 the text is read up to its terminating zero, and only its first statement is
    // compiled.
    if (sqlite3_prepare_v2(handle(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return SqliteStatement(statement);
}

std::optional<int> SqliteDatabase::userVersion()
{
    auto statement = prepare("PRAGMA user_version");
    if (!statement || statement->step() != SqliteStatement::Step::row)
        return std::nullopt;
    // A new database answers 0 here, so nothing means a failure and not a missing version.
    return int(statement->columnInt64(0));
}

bool SqliteDatabase::setUserVersion(int version)
{
    // A pragma takes no bound values; the number is ours, never outside input.
    return execute(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
}

QString SqliteDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(handle()));
}

void SqliteStatement::Finalize::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

// Binding fails for an index the statement doesn't have, and for a statement that was stepped and
// not yet reset.
bool SqliteStatement::bind(int index, qint64 value)
{
    return sqlite3_bind_int64(m_statement.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length is in bytes, not characters. SQLITE_TRANSIENT makes SQLite copy at once, as
    // `utf8` goes when this call returns.
    return sqlite3_bind_text(m_statement.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    return sqlite3_bind_blob(m_statement.get(), index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step()
{
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    default:
        return Step::failed;
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement.get());
    // sqlite3_reset() keeps the bound values; clearing them makes a parameter that isn't bound
    // again NULL instead of the last run's value.
    sqlite3_clear_bindings(m_statement.get());
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void *bytes = sqlite3_column_blob(m_statement.get(), column);
    if (!bytes)
        return {};
    // SQLite's pointer holds only until the next step or reset, hence the copy.
    return QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(m_statement.get(), column));
}

QString SqliteStatement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
    // The size is asked for after the text, since reading a number as text converts it: 42 becomes
    // "42", two bytes.
    return QString::fromUtf8(text, text ? sqlite3_column_bytes(m_statement.get(), column) : 0);
}

bool SqliteStatement::columnIsNull(int column) const
{
    // Ask this before reading the column in another type; after a conversion SQLite leaves the
    // reported type undefined.
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase &database) : m_database(database)
{
    // BEGIN fails inside a transaction that is already open; m_open then stays false and the
    // destructor leaves the outer one alone.
    m_open = m_database.execute("BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    // SQLite has already rolled back when a failed statement ended the transaction; it then has none to roll back.
    if (m_open && !m_database.execute("ROLLBACK") && !sqlite3_get_autocommit(m_database.handle()))
        qCWarning(logFoundation) << "SQLite transaction not rolled back:" << m_database.lastError();
}

bool SqliteTransaction::commit()
{
    // After a failed COMMIT m_open stays true, so the caller may try again or let the destructor
    // roll back.
    if (!m_open || !m_database.execute("COMMIT"))
        return false;
    m_open = false;
    return true;
}

} // namespace pellam
