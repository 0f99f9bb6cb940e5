// The search on its own, over two watched folders, a clock and sources the test holds: what a refresh of one changed
// folder reads and keeps, how refreshes asked for meanwhile add up, and that nothing reaches the sources once
// detached.
#include "Model/IndexedSearch.h"

#include "FakeClock.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The search over the folders "A" and "B" of a temporary folder, with no ranker's vectors and no content search.
struct Alone
{
    Alone()
    {
        for (const FileUrl &folder : folders)
            QDir().mkpath(folder.path());
        search.attach(sources());
    }
    ~Alone() { search.detach(); }

    SearchBody::Sources sources()
    {
        SearchBody::Sources made;
        made.index = FileUrl::fromPath(home.filePath(u"profile/search-index.sqlite"_s));
        made.folders = [this] {
            ++asked;
            return folders;
        };
        made.readsInsides = [] { return false; };
        made.history = [] { return QList<HistoryEntry>(); };
        made.pages = [this]() -> const QHash<FileUrl, FolderState> & { return pages; };
        made.now = [] { return QDateTime::currentDateTimeUtc(); };
        made.pause = clock.pause();
        made.refreshed = [this] { ++refreshes; };
        return made;
    }
    FileUrl folder(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    void write(const QString &path) const { home.write(path, path.toUtf8()); }
    // Lets the waiting refresh go and waits until it has told that the index changed.
    void refreshed()
    {
        const int before = refreshes;
        clock.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes > before; }, test::patience()));
    }
    // The names of the files the search ranks, in alphabetical order.
    QStringList indexed()
    {
        QStringList names;
        for (const SearchItem &item : test::await(search.searchableItems()))
            names.append(item.id.fileName());
        names.sort();
        return names;
    }
    // The names of the files a search for `text` finds, in alphabetical order.
    QStringList found(const QString &text)
    {
        QStringList names;
        const auto hits = test::await(search.find(text, SearchStyle::classic, {}, [](const SearchFindings &) {}));
        for (const SearchHit &hit : hits.hits)
            names.append(hit.id().fileName());
        names.sort();
        return names;
    }

    test::TempFolder home;
    test::FakeClock clock;
    QList<FileUrl> folders{folder(u"A"_s), folder(u"B"_s)};
    QHash<FileUrl, FolderState> pages;
    int asked = 0;
    int refreshes = 0;
    IndexedSearch search{std::make_shared<MeaningSearch>(nullptr)};
};

} // namespace

// A report of one folder reads that folder alone: the other's new file waits for a whole refresh, and its files
// already read stay findable.
TEST(IndexedSearchAlone, AChangedFolderIsReadAloneAndTheOthersFilesStay)
{
    Alone alone;
    alone.write(u"A/lease.txt"_s);
    alone.write(u"B/invoice.txt"_s);
    alone.search.refreshIndex(std::chrono::seconds(2));
    alone.refreshed();
    ASSERT_EQ(alone.indexed(), (QStringList{u"invoice.txt"_s, u"lease.txt"_s}));

    alone.write(u"A/receipt.txt"_s);
    alone.write(u"B/letter.txt"_s);
    const FileUrl receipt = alone.folder(u"A"_s).appending(u"receipt.txt"_s);
    alone.search.refreshFolder(alone.folder(u"A"_s), std::chrono::seconds(17));
    EXPECT_EQ(alone.clock.waits.last(), 17000);
    alone.refreshed();
    EXPECT_EQ(alone.indexed(), (QStringList{u"invoice.txt"_s, u"lease.txt"_s, u"receipt.txt"_s}));
    EXPECT_EQ(alone.found(u"invoice"_s), QStringList{u"invoice.txt"_s});
    EXPECT_EQ(alone.search.indexedFiles(), 3);

    alone.search.refreshIndex(std::chrono::seconds(2));
    alone.refreshed();
    EXPECT_EQ(alone.indexed(), (QStringList{u"invoice.txt"_s, u"lease.txt"_s, u"letter.txt"_s, u"receipt.txt"_s}));
}

// A newer refresh replaces the one waiting but takes on what it owed: a whole refresh stays whole, and the folders of
// several reports are read together, no other. A report of a folder no longer watched asks for nothing.
TEST(IndexedSearchAlone, RefreshesAskedMeanwhileAddUp)
{
    const struct Case
    {
        const char *what;
        bool wholeFirst;
        QStringList indexed;
    } cases[] = {
        {"a whole refresh waits", true, {u"invoice.txt"_s, u"lease.txt"_s, u"notes.txt"_s}},
        {"another folder's report waits", false, {u"invoice.txt"_s, u"lease.txt"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Alone alone;
        alone.folders.append(alone.folder(u"C"_s));
        alone.write(u"A/lease.txt"_s);
        alone.write(u"B/invoice.txt"_s);
        alone.write(u"C/notes.txt"_s);
        if (c.wholeFirst)
            alone.search.refreshIndex(std::chrono::seconds(2));
        else
            alone.search.refreshFolder(alone.folder(u"B"_s), std::chrono::seconds(17));
        alone.search.refreshFolder(alone.folder(u"A"_s), std::chrono::seconds(17));
        const qsizetype waits = alone.clock.waits.size();
        alone.search.refreshFolder(alone.folder(u"Gone"_s), std::chrono::seconds(17));
        EXPECT_EQ(alone.clock.waits.size(), waits);
        alone.refreshed();
        EXPECT_EQ(alone.indexed(), c.indexed);
    }
}

// Once detached, a waiting refresh ends without reading, and nothing reaches the sources again.
TEST(IndexedSearchAlone, NothingReachesTheSourcesOnceDetached)
{
    Alone alone;
    alone.write(u"A/lease.txt"_s);
    alone.search.refreshIndex(std::chrono::seconds(2));
    alone.search.detach();
    alone.clock.tick();
    const int asked = alone.asked;
    alone.search.refreshIndex(std::chrono::seconds(2));
    alone.search.refreshFolder(alone.folder(u"A"_s), std::chrono::seconds(17));
    EXPECT_TRUE(alone.found(u"lease"_s).isEmpty());
    EXPECT_TRUE(alone.indexed().isEmpty());
    EXPECT_EQ(alone.asked, asked);
    EXPECT_EQ(alone.refreshes, 0);
    EXPECT_EQ(alone.search.indexedFiles(), 0);
}
