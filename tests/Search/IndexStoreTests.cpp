// The index store: round trips with vectors, rows that don't decode, writes by path, owner-only files.
#include "Foundation/Sqlite.h"
#include "Platform/PropertyList.h"
#include "Search/IndexStore.h"
#include "Search/WordIndex.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The dates are fixed, so two calls with the same arguments give equal items, which the round trip
// relies on. An empty vector and no vector are different inputs here.
SearchItem itemAt(const QString &path, std::optional<QList<float>> vector = std::nullopt)
{
    SearchItem item{.id = FileUrl::fromPath(path),
                    .date = QDateTime(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC),
                    .modified = SearchItem::distantPast()};
    item.vector = std::move(vector);
    return item;
}

// Reads the whole store again on each call, so it shows what is on disk now. A row that load skips
// looks the same as a missing one: nullopt.
std::optional<SearchItem> loaded(IndexStore &store, const QString &path)
{
    for (const SearchItem &item : store.load())
        if (item.id.path() == path)
            return item;
    return std::nullopt;
}

// A raw row put straight into the table, as another build or a damaged file might leave it.
void putRow(const QString &file, const QString &path, const QByteArray &item, const std::optional<QByteArray> &vector)
{
    // A second connection to the same file, so the row bypasses the store's own encoding and
    // checks.
    auto database = SqliteDatabase::open(FileUrl::fromPath(file));
    // Replacing lets a test put a new row at the same path again and again, as the blob lengths
    // test does.
    auto insert = database->prepare("INSERT OR REPLACE INTO items (path, item, vector) VALUES (?, ?, ?)");
    ASSERT_TRUE(insert);
    (void)insert->bind(1, path);
    (void)insert->bindBlob(2, item);
    // A parameter left unbound is NULL in SQLite, which stands for a row without a vector. An
    // empty blob is something else.
    if (vector)
        (void)insert->bindBlob(3, *vector);
    ASSERT_EQ(insert->step(), SqliteStatement::Step::done);
}

int rowCount(const QString &file)
{
    auto database = SqliteDatabase::open(FileUrl::fromPath(file));
    auto select = database->prepare("SELECT COUNT(*) FROM items");
    // -1 tells a failed query from an empty table, since no count can be negative.
    return select && select->step() == SqliteStatement::Step::row ? int(select->columnInt64(0)) : -1;
}

mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    // The mask removes the file type and keeps the permission bits. A path that can't be read
    // gives 0, which matches none of the modes expected below.
    return ::stat(path.toUtf8().constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(IndexStore, VectorsRoundTripBitForBit)
{
    const test::TempFolder folder;
    auto store = IndexStore::open(FileUrl::fromPath(folder.filePath(u"search-index.sqlite"_s)));
    ASSERT_TRUE(store);
    // Values that a detour through text or a wider type could spoil: an inexact fraction, a
    // negative zero, one near the largest float and the smallest one above zero.
    const QList<float> vector{0.1f, -0.0f, 3.4e38f, 1e-45f};
    ASSERT_TRUE(store->write(
        {itemAt(u"/a/one.pdf"_s, vector), itemAt(u"/a/empty.pdf"_s, QList<float>{}), itemAt(u"/a/none.pdf"_s)}, {}));
    const auto one = loaded(*store, u"/a/one.pdf"_s);
    ASSERT_TRUE(one && one->vector);
    // Compared as bytes because -0.0 equals 0.0 as a float, so a lost sign would go unnoticed.
    EXPECT_EQ(vectorBytes(*one->vector), vectorBytes(vector));
    EXPECT_EQ(*one, itemAt(u"/a/one.pdf"_s, vector));
    // An empty vector is not stored as such: it comes back as no vector.
    EXPECT_FALSE(loaded(*store, u"/a/empty.pdf"_s)->vector);
    EXPECT_FALSE(loaded(*store, u"/a/none.pdf"_s)->vector);
}

TEST(IndexStore, VectorBlobLengths)
{
    const test::TempFolder folder;
    const QString file = folder.filePath(u"search-index.sqlite"_s);
    auto store = IndexStore::open(FileUrl::fromPath(file));
    // The item itself is valid, so the length of the blob is the one thing that varies.
    const QByteArray row = *searchItemRow(itemAt(u"/a/x"_s));
    const struct
    {
        qsizetype bytes;
        // A float takes four bytes and a rest is ignored: 10 bytes give 2 floats, 3 bytes give
        // none. A blob that is too short still yields a vector, only an empty one, unlike NULL.
        qsizetype floats;
    } cases[] = {{10, 2}, {8, 2}, {3, 0}, {0, 0}};
    for (const auto &blob : cases) {
        putRow(file, u"/a/x"_s, row, QByteArray(blob.bytes, '\x01'));
        const auto item = loaded(*store, u"/a/x"_s);
        ASSERT_TRUE(item && item->vector) << blob.bytes;
        EXPECT_EQ(item->vector->size(), blob.floats) << blob.bytes;
    }
}

TEST(IndexStore, RowsThatDoNotDecodeAreSkippedAndKept)
{
    const test::TempFolder folder;
    const QString file = folder.filePath(u"search-index.sqlite"_s);
    auto store = IndexStore::open(FileUrl::fromPath(file));
    ASSERT_TRUE(store->write({itemAt(u"/a/good"_s)}, {}));
    // A well-formed property list without its "tags" key: a single missing key is enough for the
    // row to be skipped.
    QVariantMap lacking = plist::decode(*searchItemRow(itemAt(u"/a/lacking"_s)))->toMap();
    lacking.remove(u"tags"_s);
    putRow(file, u"/a/lacking"_s, *plist::encode(lacking), std::nullopt);
    putRow(file, u"/a/garbage"_s, "not a property list", std::nullopt);
    putRow(file, u"/a/empty"_s, QByteArray(""), std::nullopt);
    const QList<SearchItem> items = store->load();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().id.path(), u"/a/good"_s);
    // Loading skips the three bad rows but deletes nothing, so all four are still in the table.
    EXPECT_EQ(rowCount(file), 4);
}

TEST(IndexStore, WritesByPath)
{
    const test::TempFolder folder;
    auto store = IndexStore::open(FileUrl::fromPath(folder.filePath(u"search-index.sqlite"_s)));
    // Both share a path and go into the same write. The later one must win, leaving one row, not
    // two.
    SearchItem first = itemAt(u"/a/x"_s), second = itemAt(u"/a/x"_s);
    second.summary = u"second"_s;
    ASSERT_TRUE(store->write({first, second, itemAt(u"/a/y"_s)}, {}));
    EXPECT_EQ(loaded(*store, u"/a/x"_s)->summary, u"second"_s);
    // Written and removed in one call: removed.
    ASSERT_TRUE(store->write({itemAt(u"/a/z"_s)}, {u"/a/z"_s, u"/a/y"_s}));
    // Removals apply after writes, so "/a/z" goes although it was written in the same call, and
    // "/a/y" goes too. Only "/a/x" is left.
    EXPECT_EQ(store->load().size(), 1);
    EXPECT_TRUE(store->write({}, {}));
    store->clear();
    EXPECT_TRUE(store->load().isEmpty());
}

TEST(IndexStore, FilesAreTheOwnersAlone)
{
    const test::TempFolder folder;
    // This folder doesn't exist yet, so opening the store has to create it, and with the right
    // mode.
    const QString support = folder.filePath(u"Pellam"_s);
    auto store = IndexStore::open(FileUrl::fromPath(support + u"/search-index.sqlite"_s));
    auto words = WordIndex::open(FileUrl::fromPath(support + u"/word-index.sqlite"_s));
    ASSERT_TRUE(store && words);
    // Writing first makes SQLite create its -wal and -shm files. Both stores must also stay open
    // until the checks are done, because SQLite normally removes these files when the last
    // connection closes.
    ASSERT_TRUE(store->write({itemAt(u"/a/x"_s)}, {}));
    ASSERT_TRUE(words->write({{u"/a/x"_s, u"secret words"_s}}, {}));
    EXPECT_EQ(modeOf(support), mode_t(0700));
    for (const QString &name : {u"search-index.sqlite"_s, u"search-index.sqlite-wal"_s, u"search-index.sqlite-shm"_s,
                                u"word-index.sqlite"_s, u"word-index.sqlite-wal"_s, u"word-index.sqlite-shm"_s}) {
        // Checked first so that a missing file is reported as missing and not as one with a wrong
        // mode.
        ASSERT_TRUE(QFile::exists(support + u'/' + name)) << name.toStdString();
        EXPECT_EQ(modeOf(support + u'/' + name), mode_t(0600)) << name.toStdString();
    }
}

TEST(IndexStore, NoStoreWhereNoFolderCanBeMade)
{
    const test::TempFolder folder;
    // An ordinary file stands where a folder would have to be, so the path below it can't be
    // created and open must give nothing.
    const QString blocker = folder.write(u"file"_s, "x");
    EXPECT_FALSE(IndexStore::open(FileUrl::fromPath(blocker + u"/inside/search-index.sqlite"_s)));
}

TEST(WordIndex, TypedTextIsNeverQuerySyntax)
{
    const test::TempFolder folder;
    auto words = WordIndex::open(FileUrl::fromPath(folder.filePath(u"word-index.sqlite"_s)));
    ASSERT_TRUE(words);
    ASSERT_TRUE(words->write({{u"/a/cafe"_s, u"Café receipt or near the station"_s},
                              {u"/a/quote"_s, u"He said \"hello\" to the e-mail"_s},
                              {u"/a/other"_s, u"Nothing to see"_s}},
                             {}));
    // All typed words must be in the same file, and case and accents don't matter. OR and NEAR are
    // operators in SQLite's full-text search but plain words here, so "OR" finds the file that
    // contains "or". A star doesn't search by prefix: "rec*" misses "receipt". A lone quote finds
    // nothing by itself, yet doesn't spoil "station" beside it. Typing nothing finds nothing, not
    // everything.
    const struct
    {
        QStringList typed;
        QSet<QString> found;
    } cases[] = {
        {{u"cafe"_s}, {u"/a/cafe"_s}},
        {{u"CAFÉ"_s, u"station"_s}, {u"/a/cafe"_s}},
        {{u"cafe"_s, u"nothing"_s}, {}},
        {{u"OR"_s}, {u"/a/cafe"_s}},
        {{u"NEAR"_s}, {u"/a/cafe"_s}},
        {{u"receipt"_s, u"OR"_s, u"nothing"_s}, {}},
        {{u"\""_s}, {}},
        {{u"*"_s}, {}},
        {{u"rec*"_s}, {}},
        {{u"\"hello\""_s}, {u"/a/quote"_s}},
        {{u"e-mail"_s}, {u"/a/quote"_s}},
        {{u"station"_s, u"\""_s}, {u"/a/cafe"_s}},
        {{u"to"_s}, {u"/a/quote"_s, u"/a/other"_s}},
        {{u"x') OR 1=1 --"_s}, {}},
        {{}, {}},
    };
    for (const auto &search : cases)
        EXPECT_EQ(words->matching(search.typed), search.found) << search.typed.join(u'|').toStdString();
    // Writing an existing path replaces its text, so the old word "station" must stop matching.
    // The removed path must vanish from the list of paths as well.
    ASSERT_TRUE(words->write({{u"/a/cafe"_s, u"changed"_s}}, {u"/a/other"_s}));
    EXPECT_TRUE(words->matching({u"station"_s}).isEmpty());
    EXPECT_EQ(words->matching({u"changed"_s}), QSet<QString>{u"/a/cafe"_s});
    EXPECT_EQ(words->paths(), (QSet<QString>{u"/a/cafe"_s, u"/a/quote"_s}));
}
