// The search index: lanes, the listing's depth and folders, updates after touches and renames, cancelling, the
// older JSON index, clearing and the word search over what was read.
#include "Search/SearchIndex.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <atomic>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Collects what an update reported, as pairs of files done and files to read, in the order the
// reports came.
struct Refresh
{
    QList<std::pair<int, int>> progress;
};

// Runs a whole update of one folder and waits for its end. The callback writes into a local
// variable, so the wait must finish before this returns, and no report may arrive later.
Refresh update(SearchIndex &index, const QString &folder, bool insides = true, CancelToken stop = {})
{
    Refresh refresh;
    test::await(index.update(
        {FileUrl::fromPath(folder)}, insides,
        [&refresh](int done, int total) {
            refresh.progress.append({done, total});
        },
        stop));
    return refresh;
}

// Tests that use this keep the store apart from the watched folder, so it is never listed itself.
// Calling it twice with the same folder gives the same store, which is how the tests imitate a new
// start.
FileUrl storeIn(const test::TempFolder &support)
{
    return FileUrl::fromPath(support.filePath(u"search-index.sqlite"_s));
}

// Sorted, so that comparisons do not depend on the order in which the index returns its items.
QStringList paths(SearchIndex &index)
{
    QStringList found;
    for (const SearchItem &item : test::await(index.all()))
        found.append(item.id.path());
    found.sort();
    return found;
}

} // namespace

// Half the processors, rounded down and held between 2 and 4: 5 gives 2, 7 gives 3 and 16 gives 4.
TEST(SearchIndex, LanesFollowTheProcessors)
{
    const std::pair<int, int> cases[] = {{1, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {16, 4}};
    for (const auto &[processors, lanes] : cases)
        EXPECT_EQ(SearchIndex::lanesFor(processors), lanes) << processors;
    EXPECT_GE(SearchIndex::lanes(), 2);
}

// Of all these files only two are listed: those at most two folders down that are not hidden,
// linked or part of a project.
TEST(SearchIndex, ListingDepthFoldersAndSkips)
{
    const test::TempFolder watched;
    watched.write(u"top.txt"_s, "a");
    watched.write(u"Bills/2024/bill.txt"_s, "b");
    // Three folders down, one more than the listing goes.
    watched.write(u"Bills/2024/deeper/too-deep.txt"_s, "c");
    watched.write(u".hidden/secret.txt"_s, "d");
    watched.write(u".dotfile"_s, "e");
    // This folder marks "Site" as a project, so the ordinary page.txt beside it is skipped too.
    // "Project" is skipped because of its package.json.
    watched.write(u"Site/node_modules/lib.js"_s, "f");
    watched.write(u"Site/page.txt"_s, "f");
    watched.write(u"Project/package.json"_s, "{}");
    watched.write(u"Project/src/main.js"_s, "g");
    QFile::link(watched.filePath(u"top.txt"_s), watched.filePath(u"link.txt"_s));
    QFile::link(watched.filePath(u"Bills"_s), watched.filePath(u"LinkedFolder"_s));

    const QList<SearchIndex::Listed> listed = SearchIndex::files({FileUrl::fromPath(watched.path())});
    QStringList names;
    for (const SearchIndex::Listed &file : listed) {
        // Cuts off the watched folder's path and the slash after it.
        names.append(file.url.path().mid(watched.path().size() + 1));
        EXPECT_EQ(file.root.path(), watched.path());
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Bills/2024/bill.txt"_s, u"top.txt"_s}));

    // The store lies inside the watched folder here, but in a hidden one, so it does not turn up
    // as an item.
    SearchIndex index(FileUrl::fromPath(watched.filePath(u".support/search-index.sqlite"_s)));
    update(index, watched.path(), false);
    QHash<QString, QString> folders;
    for (const SearchItem &item : test::await(index.all()))
        folders.insert(item.id.fileName(), item.folder);
    EXPECT_EQ(folders.value(u"top.txt"_s), QString());
    // The folder is kept relative to the watched one and without the file's name.
    EXPECT_EQ(folders.value(u"bill.txt"_s), u"Bills/2024"_s);
}

// The package.json sits in the watched folder itself, so nothing below it is listed either.
TEST(SearchIndex, AProjectFolderIsSkippedWhole)
{
    const test::TempFolder watched;
    watched.write(u"package.json"_s, "{}");
    watched.write(u"src/main.js"_s, "x");
    watched.write(u"notes/today.txt"_s, "y");
    EXPECT_TRUE(SearchIndex::files({FileUrl::fromPath(watched.path())}).isEmpty());
    // Starting further down does not get round the rule: "notes" has no marker of its own, so the
    // listing must also look at the folders above it.
    EXPECT_TRUE(SearchIndex::files({FileUrl::fromPath(watched.filePath(u"notes"_s))}).isEmpty());
}

TEST(SearchIndex, RefreshReadsOnlyWhatChanged)
{
    const test::TempFolder support, watched;
    watched.write(u"a.txt"_s, "alpha words");
    watched.write(u"b.txt"_s, "beta words");
    SearchIndex index(storeIn(support));

    Refresh first = update(index, watched.path());
    // The total counts the files that need reading, not all files listed, so later updates of the
    // same folder report smaller totals.
    EXPECT_EQ(first.progress.last(), std::make_pair(2, 2));
    EXPECT_EQ(test::await(index.count()), 2);

    // Nothing changed: nothing read, and still one report.
    Refresh again = update(index, watched.path());
    EXPECT_EQ(again.progress, (QList<std::pair<int, int>>{{0, 0}}));

    // A touch reads that file again.
    QFile touched(watched.filePath(u"a.txt"_s));
    // Qt can set a file's time only while the file is open.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // A full minute ahead, so the time differs from the saved one even where file times are
    // coarse.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(update(index, watched.path()).progress.last(), std::make_pair(1, 1));

    // A rename: the old path is gone, the new one read.
    ASSERT_TRUE(QFile::rename(watched.filePath(u"b.txt"_s), watched.filePath(u"c.txt"_s)));
    EXPECT_EQ(update(index, watched.path()).progress.last(), std::make_pair(1, 1));
    EXPECT_EQ(paths(index), (QStringList{watched.filePath(u"a.txt"_s), watched.filePath(u"c.txt"_s)}));
    // The word now leads to the new path alone, so the words saved under the old path have gone
    // with it.
    EXPECT_EQ(test::await(index.contentMatches({u"beta"_s})), QSet<QString>{watched.filePath(u"c.txt"_s)});

    // A new start keeps what was saved and reads nothing.
    SearchIndex reopened(storeIn(support));
    EXPECT_EQ(paths(reopened), paths(index));
    EXPECT_EQ(update(reopened, watched.path()).progress, (QList<std::pair<int, int>>{{0, 0}}));
}

// An update of some folders keeps the other folders' items as they are, gone files included; a whole update then
// drops what is gone.
TEST(SearchIndex, UpdatingOneFolderKeepsTheOthers)
{
    const test::TempFolder support, one, other;
    one.write(u"a.txt"_s, "alpha");
    other.write(u"b.txt"_s, "beta");
    other.write(u"Deeper/c.txt"_s, "gamma");
    // The partial update below gets only the first of these, the whole updates get both.
    const QList<FileUrl> both{FileUrl::fromPath(one.path()), FileUrl::fromPath(other.path())};
    SearchIndex index(storeIn(support));
    test::await(index.update(both, false));

    one.write(u"d.txt"_s, "delta");
    other.write(u"e.txt"_s, "epsilon");
    // Both folders gain and lose a file, so the next update shows which folder it really looked
    // at.
    ASSERT_TRUE(QFile::remove(other.filePath(u"b.txt"_s)));
    ASSERT_TRUE(QFile::remove(one.filePath(u"a.txt"_s)));
    // The two temporary folders have unpredictable names, so the expected paths must be sorted as
    // well.
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    // Only the first folder is compared with the disk. In the other, b.txt stays although it is
    // deleted, and e.txt is not yet known.
    test::await(index.updateFolders({both.first()}, false));
    EXPECT_EQ(paths(index),
              sorted({one.filePath(u"d.txt"_s), other.filePath(u"b.txt"_s), other.filePath(u"Deeper/c.txt"_s)}));

    test::await(index.update(both, false));
    EXPECT_EQ(paths(index),
              sorted({one.filePath(u"d.txt"_s), other.filePath(u"Deeper/c.txt"_s), other.filePath(u"e.txt"_s)}));
}

// An update with nothing to read can be answered before its caller waits: its report must still land first.
TEST(SearchIndex, QuickUpdatesStillReportBeforeTheyReturn)
{
    const test::TempFolder support, watched;
    watched.write(u"a.txt"_s, "alpha words");
    SearchIndex index(storeIn(support));
    update(index, watched.path());
    // Whether a report comes late depends on timing, so one round could pass by luck; fifty make a
    // late report likely to show.
    for (int round = 0; round < 50; ++round)
        ASSERT_EQ(update(index, watched.path()).progress, (QList<std::pair<int, int>>{{0, 0}})) << round;
}

// A file whose vector could not be made is tried again at each update, but only if there is
// something to make vectors with.
TEST(SearchIndex, ItemsWithoutVectorsAreReadAgainOnlyWithAnEmbedder)
{
    const test::TempFolder support, watched;
    watched.write(u"a.txt"_s, "alpha");
    SearchIndex plain(storeIn(support));
    update(plain, watched.path());
    EXPECT_EQ(update(plain, watched.path()).progress.last(), std::make_pair(0, 0));

    // A store of its own, so the second index starts empty instead of finding the first one's
    // items.
    const test::TempFolder otherSupport;
    // Always fails to give a vector, so the item stays without one and the unchanged file is read
    // a second time.
    SearchIndex withEmbedder(storeIn(otherSupport), [](const SearchItem &) { return std::nullopt; });
    update(withEmbedder, watched.path());
    EXPECT_EQ(update(withEmbedder, watched.path()).progress.last(), std::make_pair(1, 1));
}

TEST(SearchIndex, WordsOfTheWholeTextAndTheName)
{
    const test::TempFolder support, watched;
    // Each run of nine x's becomes eight characters, which makes 2699 in all and puts the last
    // word beyond the part of the text an item keeps.
    QByteArray long_text =
        QByteArray("opening words\n") + QByteArray(3000, 'x').replace("xxxxxxxxx", "filler \n") + "\nclosing pineapple";
    watched.write(u"Holiday plans.txt"_s, long_text);
    SearchIndex index(storeIn(support));
    update(index, watched.path());
    const SearchItem item = test::await(index.all()).first();
    EXPECT_LE(item.text.size(), SearchItem::keptText);
    EXPECT_FALSE(item.text.contains(u"pineapple"_s));
    const QSet<QString> file{watched.filePath(u"Holiday plans.txt"_s)};
    // The word search covers the whole text, even what the item itself has dropped.
    EXPECT_EQ(test::await(index.contentMatches({u"pineapple"_s})), file);
    // One word is in the name and the other in the text: together they must cover the query, but
    // not in the same place.
    EXPECT_EQ(test::await(index.contentMatches({u"holiday"_s, u"opening"_s})), file);
    // NEAR is looked up as a word, not used as an operator. The file does not hold it, and each
    // word must be found.
    EXPECT_TRUE(test::await(index.contentMatches({u"holiday"_s, u"NEAR"_s})).isEmpty());
}

TEST(SearchIndex, CancellingKeepsWhatWasRead)
{
    const test::TempFolder support, watched;
    for (int i = 0; i < 120; ++i)
        watched.write(u"file %1.txt"_s.arg(i, 3, 10, QChar(u'0')), "words");
    CancelToken stop;
    // Atomic because several lanes may call the function at once. It and the token are declared
    // before the index that uses them, so they outlive it.
    std::atomic<int> vectors = 0;
    SearchIndex index(storeIn(support), [&](const SearchItem &) -> std::optional<QList<float>> {
        // Exactly one call sees the count reach 30, and it cancels from inside a running update.
        // The update got the token by value, so this relies on copies sharing one state.
        if (++vectors == 30)
            stop.cancel();
        return QList<float>{1.0f};
    });
    const Refresh refresh = update(index, watched.path(), true, stop);
    const int kept = test::await(index.count());
    EXPECT_GE(kept, 30);
    // Files already being read when the cancel comes may still be finished, at most one for each
    // lane.
    EXPECT_LE(kept, 30 + SearchIndex::lanes());
    // A cancelled update still ends with a full report, so whoever shows the progress is not left
    // waiting.
    EXPECT_EQ(refresh.progress.last(), std::make_pair(120, 120));
    // Saved: a new start finds the same items.
    SearchIndex reopened(storeIn(support));
    EXPECT_EQ(test::await(reopened.count()), kept);
}

TEST(SearchIndex, OlderJsonIndexMovesInOnce)
{
    const test::TempFolder support;
    const SearchItem item{.id = FileUrl::fromPath(u"/home/me/a.pdf"_s),
                          .date = QDateTime(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC),
                          .modified = SearchItem::distantPast()};
    const QString legacy = support.filePath(u"search-index.json"_s);
    // Written before any index opens, as the older file is taken over when a store without rows
    // starts.
    support.write(u"search-index.json"_s, json::compactText(QJsonArray{json::Coder<SearchItem>::encode(item)}));
    {
        // The block closes this index before the next one opens the same store.
        SearchIndex index(storeIn(support));
        EXPECT_EQ(test::await(index.all()), QList<SearchItem>{item});
    }
    // Removed after the move, so the item found by the next index can only come from the store.
    EXPECT_FALSE(QFile::exists(legacy));
    SearchIndex reopened(storeIn(support));
    EXPECT_EQ(test::await(reopened.all()), QList<SearchItem>{item});

    // Beside a store that has rows, a JSON index is left alone.
    support.write(u"search-index.json"_s, "[]");
    SearchIndex again(storeIn(support));
    // An import of the empty list would not change this count, so the file still being there is
    // what shows it was left alone.
    EXPECT_EQ(test::await(again.count()), 1);
    EXPECT_TRUE(QFile::exists(legacy));
}

TEST(SearchIndex, ABrokenJsonIndexStays)
{
    const test::TempFolder support;
    // Valid JSON, but the entry has nothing except an id. It is not taken over, and the file is
    // kept so its contents are not lost.
    support.write(u"search-index.json"_s, R"([{"id": "file:///a"}])");
    SearchIndex index(storeIn(support));
    EXPECT_EQ(test::await(index.count()), 0);
    EXPECT_TRUE(QFile::exists(support.filePath(u"search-index.json"_s)));
}

// Items, searchable words and the saved store must all be emptied; the reopened index checks the
// last of these.
TEST(SearchIndex, ClearForgetsAtOnce)
{
    const test::TempFolder support, watched;
    watched.write(u"a.txt"_s, "alpha");
    SearchIndex index(storeIn(support));
    update(index, watched.path());
    test::await(index.clear());
    EXPECT_EQ(test::await(index.count()), 0);
    EXPECT_TRUE(test::await(index.contentMatches({u"alpha"_s})).isEmpty());
    SearchIndex reopened(storeIn(support));
    EXPECT_EQ(test::await(reopened.count()), 0);
}

TEST(SearchIndex, WithoutAStoreItWorksInMemory)
{
    const test::TempFolder support, watched;
    watched.write(u"a.txt"_s, "alpha");
    // An ordinary file stands where the store's folder should be, so the database cannot be
    // created there. Reading and counting must work all the same.
    const QString blocker = support.write(u"file"_s, "x");
    SearchIndex index(FileUrl::fromPath(blocker + u"/search-index.sqlite"_s));
    EXPECT_EQ(update(index, watched.path()).progress.last(), std::make_pair(1, 1));
    EXPECT_EQ(test::await(index.count()), 1);
}
