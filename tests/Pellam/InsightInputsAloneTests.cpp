// The insights' inputs on their own: the budgets of judging and reading, the caches, suggested names and the user's
// billing names, over items and readers the test holds; no application model.
#include "Model/InsightInputs.h"
#include "Model/LaunchArguments.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Alone
{
    // `count` items of `kind`, the first newest, a day apart.
    void index(int count, FileCategory kind)
    {
        for (int n = 0; n < count; ++n)
            items.append(item(u"paper%1.pdf"_s.arg(n), kind, start.addDays(-n)));
    }
    SearchItem item(const QString &name, std::optional<FileCategory> kind, const QDateTime &date) const
    {
        SearchItem made;
        made.id = FileUrl::fromPath(home.filePath(name));
        made.category = kind;
        made.date = date;
        made.size = 1000;
        made.folder = u"Bills"_s;
        return made;
    }
    QList<InsightFile> files(bool withDetails) { return test::await(inputs.insightFiles(withDetails)); }

    test::TempFolder home;
    QDateTime start{QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()};
    QList<SearchItem> items;
    QHash<FileUrl, FolderState> pages;
    QHash<FileUrl, KeyDetails> cache;
    // What judging answers per file; none: no certain kind.
    QHash<FileUrl, FileCategory> kinds;
    int judged = 0;
    QList<FileUrl> read;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    InsightInputs inputs{{
                             .items = [this]() -> QCoro::Task<SearchItemList> { co_return SearchItemList(items); },
                             .pages = [this]() -> const QHash<FileUrl, FolderState> & { return pages; },
                             .detailCache = [this]() -> const QHash<FileUrl, KeyDetails> & { return cache; },
                             .details = [this](FileUrl file) -> QCoro::Task<KeyDetails> {
                                 read.append(file);
                                 KeyDetails found{
                                     .vendor = u"Acme"_s, .amount = u"€12"_s, .value = 12, .currency = u"EUR"_s};
                                 cache.insert(file, found);
                                 co_return found;
                             },
                             .judge = [this](FileUrl file) -> QCoro::Task<std::optional<FileCategory>> {
                                 ++judged;
                                 const auto kind = kinds.constFind(file);
                                 co_return kind == kinds.constEnd() ? std::nullopt : std::optional(*kind);
                             },
                         },
                         preferences};
};

} // namespace

// A thousand invoices, nothing cached: the 400 newest are judged and 400 read; a second call judges the same 400 from
// the cache (still within the budget), takes their details from the cache and reads the next 400.
TEST(InsightInputsAlone, SpendTheirBudgetsOnTheNewestFilesAndGoOnFromTheCache)
{
    Alone alone;
    alone.index(1000, FileCategory::invoice);

    QList<InsightFile> files = alone.files(true);
    ASSERT_EQ(files.size(), 1000);
    EXPECT_EQ(alone.judged, 400);
    ASSERT_EQ(alone.read.size(), 400);
    EXPECT_EQ(alone.read.first(), alone.items.first().id);
    EXPECT_EQ(alone.read.last(), alone.items[399].id);
    EXPECT_TRUE(files[399].details.has_value());
    EXPECT_FALSE(files[400].details.has_value());

    alone.read.clear();
    files = alone.files(true);
    EXPECT_EQ(alone.judged, 400) << "judged again from the cache";
    ASSERT_EQ(alone.read.size(), 400);
    EXPECT_EQ(alone.read.first(), alone.items[400].id);
    EXPECT_EQ(alone.read.last(), alone.items[799].id);
    EXPECT_TRUE(files[799].details.has_value());
    EXPECT_FALSE(files[800].details.has_value());

    // Without details nothing is judged or read: the cached details are all there is.
    alone.read.clear();
    files = alone.files(false);
    EXPECT_EQ(alone.judged, 400);
    EXPECT_TRUE(alone.read.isEmpty());
    EXPECT_TRUE(files[799].details.has_value());
    EXPECT_FALSE(files[800].details.has_value());
}

// Kinds judged again: a document that reads as an invoice becomes one with details, but only with details asked
// for; one that can't be judged stays a document without details; a file without a kind passes as it is.
TEST(InsightInputsAlone, JudgeDocumentsAgainOnlyWithDetails)
{
    Alone alone;
    alone.items = {alone.item(u"scan.pdf"_s, FileCategory::document, alone.start),
                   alone.item(u"notes.pdf"_s, FileCategory::document, alone.start.addDays(-1)),
                   alone.item(u"song.mp3"_s, std::nullopt, alone.start.addDays(-2)),
                   alone.item(u"photo.jpg"_s, FileCategory::photo, alone.start.addDays(-3))};
    alone.kinds.insert(alone.items[0].id, FileCategory::invoice);

    QList<InsightFile> files = alone.files(true);
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0].category, FileCategory::invoice);
    ASSERT_TRUE(files[0].details.has_value());
    EXPECT_EQ(files[0].details->vendor, u"Acme"_s);
    EXPECT_EQ(files[1].category, FileCategory::document);
    EXPECT_FALSE(files[1].details.has_value());
    EXPECT_EQ(files[2].category, std::nullopt);
    EXPECT_FALSE(files[2].details.has_value());
    EXPECT_EQ(files[3].category, FileCategory::photo);
    EXPECT_EQ(alone.judged, 2) << "only papers and documents are judged";

    files = alone.files(false);
    EXPECT_EQ(files[0].category, FileCategory::document);
    EXPECT_FALSE(files[0].details.has_value());
    EXPECT_EQ(alone.judged, 2);
}

// Newest first with equal dates in the index's order; a waiting file takes its proposal's new name.
TEST(InsightInputsAlone, OrderNewestFirstAndSuggestWaitingNames)
{
    Alone alone;
    alone.items = {alone.item(u"b.pdf"_s, FileCategory::receipt, alone.start),
                   alone.item(u"old.pdf"_s, FileCategory::receipt, alone.start.addDays(-9)),
                   alone.item(u"a.pdf"_s, FileCategory::receipt, alone.start),
                   alone.item(u"new.pdf"_s, FileCategory::receipt, alone.start.addDays(1))};
    FolderState state;
    state.proposals.append(Proposal(alone.items[2].id, u"2026-03 Acme receipt.pdf"_s, std::nullopt,
                                    FileCategory::receipt, {}, Proposal::Source::basicRules, std::nullopt));
    alone.pages.insert(FileUrl::fromPath(alone.home.path()), state);

    const QList<InsightFile> files = alone.files(false);
    QStringList names;
    for (const InsightFile &file : files)
        names.append(file.url.fileName());
    EXPECT_EQ(names, (QStringList{u"new.pdf"_s, u"b.pdf"_s, u"a.pdf"_s, u"old.pdf"_s}));
    EXPECT_EQ(files[2].suggestedName, u"2026-03 Acme receipt.pdf"_s);
    EXPECT_EQ(files[0].suggestedName, std::nullopt);
    EXPECT_EQ(files[2].folder, u"Bills"_s);
    EXPECT_EQ(files[2].size, 1000);
}

// Billing names are kept lower case, once, sorted, and stored; every call tells the pages, a repeat too.
TEST(InsightInputsAlone, KeepBillingNamesLowerCaseSortedAndTellEveryTime)
{
    Alone alone;
    QSignalSpy told(&alone.inputs, &InsightInputs::insightsChangedChanged);
    alone.inputs.addBillingName(u"Studio Mori"_s);
    alone.inputs.addBillingName(u"acme Ltd"_s);
    alone.inputs.addBillingName(u"STUDIO MORI"_s);

    EXPECT_EQ(told.count(), 3);
    EXPECT_EQ(alone.inputs.insightsChanged(), 3);
    EXPECT_EQ(alone.inputs.billingNames(), (QSet<QString>{u"acme ltd"_s, u"studio mori"_s}));
    EXPECT_EQ(alone.defaults->strings(u"billingNames"_s), (QStringList{u"acme ltd"_s, u"studio mori"_s}));
}
