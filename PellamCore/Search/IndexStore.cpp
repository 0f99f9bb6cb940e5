// The search index's SQLite table: opening, loading every row, writing changes in one transaction.
#include "Search/IndexStore.h"

#include "Search/PrivateDatabase.h"
#include "Search/SearchLog.h"

#include <cstring>

namespace pellam {

// Keeps the search index in a single SQLite table, one row per path, with each vector stored as
// its bare float bytes. open() sets up the table, load() turns rows back into items, and write()
// puts new rows and deletions into one transaction. vectorBytes() and vectorFromBytes() mirror
// each other and store no length, so the blob's size alone tells how many floats it holds. Trouble
// with a single row doesn't stop the others.
QByteArray vectorBytes(const QList<float> &vector)
{
    return QByteArray(reinterpret_cast<const char *>(vector.constData()), vector.size() * qsizetype(sizeof(float)));
}

QList<float> vectorFromBytes(const QByteArray &bytes)
{
    // Whole floats only: 10 bytes give 2 floats, and the copy below takes 8 bytes.
    QList<float> vector(bytes.size() / qsizetype(sizeof(float)));
    // memcpy() must not be given a null pointer even for zero bytes, which an empty list may hold.
    // Copying also avoids reading floats from an address not aligned for them.
    if (!vector.isEmpty())
        std::memcpy(vector.data(), bytes.constData(), vector.size() * sizeof(float));
    return vector;
}

std::unique_ptr<IndexStore> IndexStore::open(const FileUrl &url)
{
    std::optional<SqliteDatabase> database = openPrivateDatabase(url);
    if (!database)
        return nullptr;
    if (!database->execute("CREATE TABLE IF NOT EXISTS items (path TEXT PRIMARY KEY, item BLOB NOT NULL, vector BLOB)"))
        qCWarning(logSearch) << "Search index" << url.path() << "has no table:" << database->lastError();
    return std::unique_ptr<IndexStore>(new IndexStore(std::move(*database)));
}

// Rows come in no set order, as the query asks for none. A step that fails ends the loop like the
// last row does, leaving the items read so far.
QList<SearchItem> IndexStore::load()
{
    QList<SearchItem> items;
    auto statement = m_database.prepare("SELECT item, vector FROM items");
    if (!statement)
        return items;
    while (statement->step() == SqliteStatement::Step::row) {
        std::optional<SearchItem> item = searchItemFromRow(statement->columnBlob(0));
        if (!item)
            continue;
        if (!statement->columnIsNull(1))
            item->vector = vectorFromBytes(statement->columnBlob(1));
        items.append(std::move(*item));
    }
    return items;
}

bool IndexStore::write(const QList<SearchItem> &items, const QStringList &removing)
{
    if (items.isEmpty() && removing.isEmpty())
        return true;
    SqliteTransaction transaction(m_database);
    if (auto insert = m_database.prepare("INSERT OR REPLACE INTO items (path, item, vector) VALUES (?, ?, ?)")) {
        for (const SearchItem &item : items) {
            const std::optional<QByteArray> row = searchItemRow(item);
            if (!row)
                continue;
            // SQLite refuses new values on a statement that has been stepped and not reset, so the
            // reset comes before the binds.
            insert->reset();
            (void)insert->bind(1, item.id.path());
            (void)insert->bindBlob(2, *row);
            if (item.vector && !item.vector->isEmpty())
                (void)insert->bindBlob(3, vectorBytes(*item.vector));
            if (insert->step() == SqliteStatement::Step::failed)
                qCWarning(logSearch) << "Search index row" << item.id.path()
                                     << "not written:" << m_database.lastError();
        }
    }
    if (auto remove = m_database.prepare("DELETE FROM items WHERE path = ?")) {
        for (const QString &path : removing) {
            remove->reset();
            (void)remove->bind(1, path);
            (void)remove->step();
        }
    }
    // The result speaks for the commit alone: a row that failed above was logged, and the rest are
    // still committed.
    return transaction.commit();
}

void IndexStore::clear()
{
    (void)m_database.execute("DELETE FROM items");
}

} // namespace pellam
