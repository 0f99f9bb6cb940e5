// The history database: schema upgrades, queries and saves of changed rows.
#include "History/HistoryDatabase.h"

#include "Foundation/Logging.h"
#include "History/EntryDecoding.h"
#include "Platform/FileWriting.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Step n brings a database of version n - 1 to version n. Version 0 is a new file, or one made before versions
// were kept, whose table and index these statements adopt as they are.
const std::array<std::initializer_list<const char *>, HistoryDatabase::schemaVersion> upgradeSteps = {{
    {"CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, batch TEXT NOT NULL, entry BLOB NOT NULL)",
     "CREATE INDEX IF NOT EXISTS entries_batch ON entries (batch)"},
}};

// Nothing when the schema is up to date, else why it can't be brought there.
std::optional<QString> upgrade(SqliteDatabase &database)
{
    const std::optional<int> version = database.userVersion();
    if (!version)
        return database.lastError();
    if (*version > HistoryDatabase::schemaVersion)
        return u"its schema version %1 is newer than this build knows"_s.arg(*version);
    for (int next = *version + 1; next <= HistoryDatabase::schemaVersion; ++next) {
        SqliteTransaction transaction(database);
        bool done = transaction.isOpen();
        for (const char *statement : upgradeSteps[next - 1])
            done = done && database.execute(statement);
        if (!done || !database.setUserVersion(next) || !transaction.commit())
            return database.lastError();
    }
    return std::nullopt;
}

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

std::unique_ptr<HistoryDatabase> HistoryDatabase::open(const FileUrl &url)
{
    try {
        FileWriting::makeFolder(url.parent());
    } catch (const std::system_error &error) {
        qCWarning(logHistory) << "History database" << url.path() << "not opened; no folder for it:" << error.what();
        return nullptr;
    }
    std::optional<SqliteDatabase> database = SqliteDatabase::open(url);
    if (!database)
        return nullptr;
    // FULL syncs the log at each commit: the move journal forgets a move once its row is committed, so the commit
    // must outlast a power cut. Without these the database still works, with a rollback journal or less durably.
    if (!database->execute("PRAGMA journal_mode = WAL") || !database->execute("PRAGMA synchronous = FULL"))
        qCWarning(logHistory) << "History database" << url.path() << "settings not applied:" << database->lastError();
    if (const std::optional<QString> refused = upgrade(*database)) {
        qCWarning(logHistory) << "History database" << url.path() << "not opened:" << *refused;
        return nullptr;
    }
    return std::unique_ptr<HistoryDatabase>(new HistoryDatabase(url, std::move(*database)));
}

HistoryDatabase::HistoryDatabase(FileUrl url, SqliteDatabase database)
    : m_url(std::move(url)), m_database(std::move(database))
{}

template <typename Bind> QList<HistoryEntry> HistoryDatabase::select(const char *query, Bind bind)
{
    QList<HistoryEntry> entries;
    auto statement = m_database.prepare(query);
    if (!statement) {
        qCWarning(logHistory) << "History database" << m_url.path() << "not read:" << m_database.lastError();
        return entries;
    }
    bind(*statement);
    QList<QByteArray> rows;
    SqliteStatement::Step step;
    while ((step = statement->step()) == SqliteStatement::Step::row)
        rows.append(statement->columnBlob(0));
    if (step == SqliteStatement::Step::failed)
        qCWarning(logHistory) << "History database" << m_url.path() << "not read to its end:" << m_database.lastError();
    // Decoding is most of a load's cost, and the window waits for the load at start.
    const QList<EntryDecoding> decoded =
        decodedEntries(rows.size(), [&rows](qsizetype index) { return historyEntryFromRow(rows.at(index)); });
    entries.reserve(decoded.size());
    for (const EntryDecoding &one : decoded) {
        if (one.entry)
            entries.append(*one.entry);
        else // Left in the table: a later build may read it, and nothing here may shorten the history.
            qCWarning(logHistory) << "History database" << m_url.path() << "row skipped:" << one.failure;
    }
    return entries;
}

// Stores in one transaction and answers the entries whose statements ran, once COMMIT has made them durable.
QList<HistoryEntry> HistoryDatabase::store(const QList<HistoryEntry> &entries, OnConflict onConflict)
{
    auto statement = m_database.prepare(onConflict == OnConflict::replace
                                            ? "INSERT INTO entries (id, batch, entry) VALUES (?, ?, ?) "
                                              "ON CONFLICT(id) DO UPDATE SET entry = excluded.entry"
                                            : "INSERT INTO entries (id, batch, entry) VALUES (?, ?, ?) "
                                              "ON CONFLICT(id) DO NOTHING");
    SqliteTransaction transaction(m_database);
    if (!statement || !transaction.isOpen()) {
        qCWarning(logHistory) << "History database" << m_url.path() << "not written:" << m_database.lastError();
        return {};
    }
    QList<HistoryEntry> stored;
    QString firstFailure;
    for (const HistoryEntry &entry : entries) {
        if (statement->bind(1, uuidText(entry.id)) && statement->bind(2, uuidText(entry.batch)) &&
            statement->bindBlob(3, historyRow(entry)) && statement->step() == SqliteStatement::Step::done)
            stored.append(entry);
        else if (firstFailure.isNull())
            firstFailure = m_database.lastError();
        statement->reset();
    }
    if (!firstFailure.isNull())
        qCWarning(logHistory) << "History database" << m_url.path() << entries.size() - stored.size() << "of"
                              << entries.size() << "entries not stored:" << firstFailure;
    if (!transaction.commit()) {
        qCWarning(logHistory) << "History database" << m_url.path() << "not committed:" << m_database.lastError();
        return {};
    }
    return stored;
}

bool HistoryDatabase::isEmpty()
{
    auto statement = m_database.prepare("SELECT COUNT(*) FROM entries");
    if (statement && statement->step() == SqliteStatement::Step::row)
        return statement->columnInt64(0) == 0;
    qCWarning(logHistory) << "History database" << m_url.path() << "not counted:" << m_database.lastError();
    return true;
}

QList<HistoryEntry> HistoryDatabase::newest(qsizetype count)
{
    const QList<HistoryEntry> entries =
        select("SELECT entry FROM (SELECT rowid, entry FROM entries ORDER BY rowid DESC LIMIT ?) ORDER BY rowid ASC",
               [count](SqliteStatement &statement) { statement.bind(1, qint64(count)); });
    for (const HistoryEntry &entry : entries)
        m_written.insert(entry.id, entry);
    return entries;
}

QList<HistoryEntry> HistoryDatabase::batch(const QUuid &batch)
{
    return select("SELECT entry FROM entries WHERE batch = ? ORDER BY rowid ASC",
                  [&batch](SqliteStatement &statement) { statement.bind(1, uuidText(batch)); });
}

QList<HistoryEntry> HistoryDatabase::write(const QList<HistoryEntry> &entries, const std::optional<FileUrl> &alsoTo)
{
    QList<HistoryEntry> changed;
    for (const HistoryEntry &entry : entries) {
        const auto found = m_written.constFind(entry.id);
        if (found == m_written.constEnd() || *found != entry)
            changed.append(entry);
    }
    if (!changed.isEmpty()) {
        for (const HistoryEntry &entry : store(changed, OnConflict::replace))
            m_written.insert(entry.id, entry);
    }
    if (alsoTo) {
        try {
            FileWriting::writeAtomically(*alsoTo, historyFileText(entries, historyFileLimit));
        } catch (const std::exception &error) {
            // The reader keeps the previous file; the rows above are what counts.
            qCWarning(logHistory) << "History file" << alsoTo->path() << "kept as it was:" << error.what();
        }
    }
    QList<HistoryEntry> durable;
    for (const HistoryEntry &entry : entries) {
        if (const auto found = m_written.constFind(entry.id); found != m_written.constEnd())
            durable.append(*found);
    }
    return durable;
}

// What the rows kept instead is not known here, so `m_written` learns nothing.
// Encoding rows is most of a load's cost, so only the entries the table lacks are stored.
void HistoryDatabase::adopt(const QList<HistoryEntry> &entries)
{
    QList<HistoryEntry> missing;
    auto statement = m_database.prepare("SELECT 1 FROM entries WHERE id = ?");
    for (const HistoryEntry &entry : entries) {
        const bool present =
            statement && statement->bind(1, uuidText(entry.id)) && statement->step() == SqliteStatement::Step::row;
        if (!present)
            missing.append(entry);
        if (statement)
            statement->reset();
    }
    if (!missing.isEmpty())
        store(missing, OnConflict::keep);
}

void HistoryDatabase::clear()
{
    if (!m_database.execute("DELETE FROM entries")) {
        qCWarning(logHistory) << "History database" << m_url.path() << "not cleared:" << m_database.lastError();
        return;
    }
    m_written.clear();
}

} // namespace pellam
