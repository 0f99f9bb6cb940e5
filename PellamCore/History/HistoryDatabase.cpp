// The history database: schema upgrades, queries and saves of changed rows, all on its serial queue.
#include "History/HistoryDatabase.h"

#include "Foundation/Logging.h"
#include "Foundation/Sqlite.h"
#include "Platform/FileWriting.h"

#include <QHash>

#include <array>

namespace pellam {
namespace {

// Step n brings a database of version n - 1 to version n. Version 0 is a new file, or one made before versions
// were kept, whose table and index these statements adopt as they are.
const std::array<std::initializer_list<const char *>, HistoryDatabase::schemaVersion> upgradeSteps = {{
    {"CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, batch TEXT NOT NULL, entry BLOB NOT NULL)",
     "CREATE INDEX IF NOT EXISTS entries_batch ON entries (batch)"},
}};

bool upgrade(SqliteDatabase &database)
{
    const std::optional<int> version = database.userVersion();
    if (!version || *version > HistoryDatabase::schemaVersion)
        return false;
    for (int next = *version + 1; next <= HistoryDatabase::schemaVersion; ++next) {
        SqliteTransaction transaction(database);
        bool done = transaction.isOpen();
        for (const char *statement : upgradeSteps[next - 1])
            done = done && database.execute(statement);
        if (!done || !database.setUserVersion(next) || !transaction.commit())
            return false;
    }
    return true;
}

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

struct HistoryDatabase::State
{
    SqliteDatabase database;
    // What each row holds, for the entries stored or loaded on this connection: saves skip entries equal to it.
    QHash<QUuid, HistoryEntry> written;

    template <typename Bind> QList<HistoryEntry> select(const char *query, Bind bind)
    {
        QList<HistoryEntry> entries;
        auto statement = database.prepare(query);
        if (!statement)
            return entries;
        bind(*statement);
        while (statement->step() == SqliteStatement::Step::row) {
            const QByteArray row = statement->columnBlob(0);
            if (row.isEmpty())
                continue;
            try {
                entries.append(historyEntryFromRow(row));
            } catch (const DecodingError &) {
                // Left in the table: a later build may read it, and nothing here may shorten the history.
            }
        }
        return entries;
    }

    // Stores in one transaction; `written` learns the rows only once COMMIT has made them durable.
    void store(const QList<HistoryEntry> &entries)
    {
        auto statement = database.prepare("INSERT INTO entries (id, batch, entry) VALUES (?, ?, ?) "
                                          "ON CONFLICT(id) DO UPDATE SET entry = excluded.entry");
        if (!statement)
            return;
        SqliteTransaction transaction(database);
        if (!transaction.isOpen())
            return;
        QList<HistoryEntry> stored;
        for (const HistoryEntry &entry : entries) {
            if (statement->bind(1, uuidText(entry.id)) && statement->bind(2, uuidText(entry.batch)) &&
                statement->bindBlob(3, historyRow(entry)) && statement->step() == SqliteStatement::Step::done)
                stored.append(entry);
            statement->reset();
        }
        if (!transaction.commit())
            return;
        for (const HistoryEntry &entry : stored)
            written.insert(entry.id, entry);
    }

    QList<HistoryEntry> durableForms(const QList<HistoryEntry> &entries) const
    {
        QList<HistoryEntry> durable;
        for (const HistoryEntry &entry : entries) {
            if (const auto found = written.constFind(entry.id); found != written.constEnd())
                durable.append(*found);
        }
        return durable;
    }
};

std::unique_ptr<HistoryDatabase> HistoryDatabase::open(const FileUrl &url)
{
    try {
        FileWriting::makeFolder(url.parent());
    } catch (const std::system_error &error) {
        qCWarning(logHistory) << "History database: could not make its folder:" << error.what();
    }
    std::optional<SqliteDatabase> database = SqliteDatabase::open(url.path());
    if (!database)
        return nullptr;
    (void)database->execute("PRAGMA journal_mode = WAL");
    (void)database->execute("PRAGMA synchronous = NORMAL");
    if (!upgrade(*database))
        return nullptr;
    return std::unique_ptr<HistoryDatabase>(
        new HistoryDatabase(std::make_unique<State>(State{.database = std::move(*database), .written = {}})));
}

HistoryDatabase::HistoryDatabase(std::unique_ptr<State> state) : m_state(std::move(state)) {}

HistoryDatabase::~HistoryDatabase() = default;

QCoro::Task<bool> HistoryDatabase::isEmpty()
{
    return m_queue.run([state = m_state.get()] {
        auto statement = state->database.prepare("SELECT COUNT(*) FROM entries");
        return !statement || statement->step() != SqliteStatement::Step::row || statement->columnInt64(0) == 0;
    });
}

QCoro::Task<QList<HistoryEntry>> HistoryDatabase::newest(qsizetype count)
{
    return m_queue.run([state = m_state.get(), count] {
        const QList<HistoryEntry> entries = state->select(
            "SELECT entry FROM (SELECT rowid, entry FROM entries ORDER BY rowid DESC LIMIT ?) ORDER BY rowid ASC",
            [count](SqliteStatement &statement) { statement.bind(1, qint64(count)); });
        for (const HistoryEntry &entry : entries)
            state->written.insert(entry.id, entry);
        return entries;
    });
}

QCoro::Task<QList<HistoryEntry>> HistoryDatabase::batch(const QUuid &batch)
{
    return m_queue.run([state = m_state.get(), batch] {
        return state->select("SELECT entry FROM entries WHERE batch = ? ORDER BY rowid ASC",
                             [&batch](SqliteStatement &statement) { statement.bind(1, uuidText(batch)); });
    });
}

void HistoryDatabase::write(QList<HistoryEntry> entries, std::optional<QString> alsoTo, Saved saved)
{
    m_queue.post([state = m_state.get(), entries = std::move(entries), alsoTo = std::move(alsoTo),
                  saved = std::move(saved)] {
        QList<HistoryEntry> changed;
        for (const HistoryEntry &entry : entries) {
            const auto found = state->written.constFind(entry.id);
            if (found == state->written.constEnd() || *found != entry)
                changed.append(entry);
        }
        if (!changed.isEmpty())
            state->store(changed);
        if (alsoTo) {
            try {
                FileWriting::writeAtomically(FileUrl::fromPath(*alsoTo), historyFileText(entries, historyFileLimit));
            } catch (const std::exception &error) {
                // The reader keeps the previous file; the rows above are what counts.
                qCWarning(logHistory) << "History file" << *alsoTo << "kept as it was:" << error.what();
            }
        }
        if (saved)
            saved(state->durableForms(entries));
    });
}

QCoro::Task<> HistoryDatabase::flush()
{
    return m_queue.run([] {});
}

QCoro::Task<> HistoryDatabase::clear()
{
    return m_queue.run([state = m_state.get()] {
        (void)state->database.execute("DELETE FROM entries");
        state->written.clear();
    });
}

} // namespace pellam
