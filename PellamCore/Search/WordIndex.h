// The word search over the indexed files: an SQLite FTS5 index of everything read from each file, by its path.
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/Sqlite.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace pellam {

// "word-index.sqlite" in the support folder: table "files" (id INTEGER PRIMARY KEY, path TEXT UNIQUE) and the FTS5
// table "words" (body) whose rowid is the file's id, tokenised by unicode61 with diacritics removed. A body holds
// the file's name, comment, tags, its whole tidied text and what is said in it. Owner-only on disk. Like the index
// store it has no thread of its own: the search index owns it and calls it from its one thread. Blocking; nothing
// throws; failures leave one line in logSearch and give nothing.
class WordIndex
{
public:
    static constexpr auto fileName = "word-index.sqlite";

    // Opens or creates the database; nothing when it can't be opened or FTS5 is missing (logged).
    static std::unique_ptr<WordIndex> open(const FileUrl &url);

    // The paths that have a body.
    QSet<QString> paths();
    // In one transaction: each path's body replaced, then the removed paths' bodies deleted. True once committed.
    [[nodiscard]] bool write(const QHash<QString, QString> &bodies, const QStringList &removing);
    void clear();
    // The paths whose body holds every word (a word of several tokens as a phrase; a word of none, such as "*",
    // asks nothing). Typed text is never query syntax: each word is quoted and the whole query bound as a value.
    // Empty when no word asks anything.
    QSet<QString> matching(const QStringList &words);

    // The FTS5 query for `words`: each quoted as a string, inner quotes doubled, joined by spaces (all must match).
    static QString query(const QStringList &words);

private:
    explicit WordIndex(SqliteDatabase database) : m_database(std::move(database)) {}

    SqliteDatabase m_database;
};

} // namespace pellam
