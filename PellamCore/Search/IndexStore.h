// The search index on disk: one SQLite row per indexed file, the item as a property list and its vector beside it.
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/Sqlite.h"
#include "Search/SearchItem.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace pellam {

// Table "items" (path TEXT PRIMARY KEY, item BLOB NOT NULL, vector BLOB): the path of the item's URL, the row form
// of searchItemRow(), and the vector as raw 32-bit floats in the machine's byte order (NULL when absent or empty).
// Owner-only on disk (openPrivateDatabase). No cache and no thread of its own: the search index owns it and makes
// every call from its one thread. Every call blocks on SQLite. Nothing throws and nothing is reported to the caller.
class IndexStore
{
public:
    // Opens or creates the database file and its folder; nothing when either fails (logged).
    static std::unique_ptr<IndexStore> open(const FileUrl &url);

    // Every stored item that decodes, with its vector; rows that don't decode are skipped and stay in the table. A
    // vector blob gives its length / 4 floats (trailing bytes ignored); NULL leaves the vector absent.
    QList<SearchItem> load();
    // In one transaction: a row for each item (a later item of the same path wins; one without a row form is
    // skipped), then the deletions (a path both written and removed ends up deleted). Nothing at all when both
    // lists are empty. True once committed.
    [[nodiscard]] bool write(const QList<SearchItem> &items, const QStringList &removing);
    // Deletes every row.
    void clear();

private:
    explicit IndexStore(SqliteDatabase database) : m_database(std::move(database)) {}

    SqliteDatabase m_database;
};

// The vector's bytes as the store keeps them, and back.
QByteArray vectorBytes(const QList<float> &vector);
QList<float> vectorFromBytes(const QByteArray &bytes);

} // namespace pellam
