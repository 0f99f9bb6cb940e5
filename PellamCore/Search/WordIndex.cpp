// The FTS5 word index: schema, writes by path, and the all-words query.
#include "Search/WordIndex.h"

#include "Search/PrivateDatabase.h"
#include "Search/SearchLog.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Keeps file texts in an SQLite full-text table and finds the paths whose text holds given words.
// The two tables are paired by number: a row's id in "files" is the rowid of its body in "words",
// and both write and matching rely on it. write replaces or removes whole bodies within one
// transaction, while matching has query build the search expression and joins the hits back to
// their paths.
std::unique_ptr<WordIndex> WordIndex::open(const FileUrl &url)
{
    std::optional<SqliteDatabase> database = openPrivateDatabase(url);
    if (!database)
        return nullptr;
    // The bodies live only inside FTS5; "files" maps a path to its row so a change touches one row, not a scan.
    if (!database->execute("CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE)") ||
        !database->execute("CREATE VIRTUAL TABLE IF NOT EXISTS words USING fts5(body, "
                           "tokenize = 'unicode61 remove_diacritics 2')")) {
        qCWarning(logSearch) << "Word index" << url.path() << "not made:" << database->lastError();
        return nullptr;
    }
    return std::unique_ptr<WordIndex>(new WordIndex(std::move(*database)));
}

QSet<QString> WordIndex::paths()
{
    QSet<QString> paths;
    if (auto statement = m_database.prepare("SELECT path FROM files")) {
        while (statement->step() == SqliteStatement::Step::row)
            paths.insert(statement->columnText(0));
    }
    return paths;
}

bool WordIndex::write(const QHash<QString, QString> &bodies, const QStringList &removing)
{
    if (bodies.isEmpty() && removing.isEmpty())
        return true;
    SqliteTransaction transaction(m_database);
    auto forget = m_database.prepare("DELETE FROM words WHERE rowid = (SELECT id FROM files WHERE path = ?1)");
    auto unlist = m_database.prepare("DELETE FROM files WHERE path = ?1");
    auto list = m_database.prepare("INSERT INTO files (path) VALUES (?1)");
    auto keep = m_database.prepare("INSERT INTO words (rowid, body) VALUES (last_insert_rowid(), ?1)");
    if (!forget || !unlist || !list || !keep) {
        qCWarning(logSearch) << "Word index not written:" << m_database.lastError();
        return false;
    }
    const auto drop = [&](const QString &path) {
        // The body goes first, because its DELETE looks the id up in "files"; the other way round
        // it would find no id and leave the body behind. A path not listed deletes nothing.
        for (SqliteStatement *statement : {&*forget, &*unlist}) {
            statement->reset();
            (void)statement->bind(1, path);
            (void)statement->step();
        }
    };
    bool written = true;
    for (auto body = bodies.cbegin(); body != bodies.cend(); ++body) {
        // The path column is UNIQUE, so a path already listed must go before it is inserted again.
        drop(body.key());
        list->reset();
        keep->reset();
        (void)list->bind(1, body.key());
        (void)keep->bind(1, body.value());
        // The path is inserted first because the body takes its rowid from last_insert_rowid(). If
        // that insert fails, the body is skipped and cannot land under another row's number. The
        // old value of written stands last, so one failure doesn't keep later bodies from being
        // tried.
        written = list->step() == SqliteStatement::Step::done && keep->step() == SqliteStatement::Step::done && written;
    }
    // Removals come last: a path that is also in bodies ends up removed.
    for (const QString &path : removing)
        drop(path);
    if (!written)
        qCWarning(logSearch) << "Word index rows not written:" << m_database.lastError();
    // Commits even after a failed row: the others are kept, and false tells the caller.
    return transaction.commit() && written;
}

void WordIndex::clear()
{
    (void)m_database.execute("DELETE FROM words");
    (void)m_database.execute("DELETE FROM files");
}

// Quoting makes each word plain text to FTS5, so OR or a hyphen is not read as syntax, and the
// space between strings means AND: the words tax and or become "tax" "or".
QString WordIndex::query(const QStringList &words)
{
    QStringList quoted;
    for (QString word : words)
        quoted.append(u'"' + word.replace(u'"', u"\"\""_s) + u'"');
    return quoted.join(u' ');
}

QSet<QString> WordIndex::matching(const QStringList &words)
{
    QSet<QString> paths;
    if (words.isEmpty())
        return paths;
    auto statement =
        m_database.prepare("SELECT files.path FROM words JOIN files ON files.id = words.rowid WHERE words MATCH ?1");
    if (!statement)
        return paths;
    (void)statement->bind(1, query(words));
    while (statement->step() == SqliteStatement::Step::row)
        paths.insert(statement->columnText(0));
    return paths;
}

} // namespace pellam
