// A shared list of search items read through its changes: every way of reading it gives the same items, and the
// rankings over it give the hits they give over a list of its own.
#include "Search/SearchItemList.h"

#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

SearchItem item(const QString &name, const QString &summary, int daysAgo)
{
    return SearchItem{.id = FileUrl::fromPath(u"/home/me/Files/"_s + name),
                      .summary = summary,
                      .category = FileCategory::invoice,
                      .date = now.addDays(-daysAgo),
                      .modified = now.addDays(-daysAgo)};
}

// Five indexed items; the first, the middle and the last changed; two files follow.
struct Changed
{
    QList<SearchItem> shared = {item(u"gas bill.pdf"_s, u"Gas"_s, 1), item(u"water bill.pdf"_s, u"Water"_s, 2),
                                item(u"lease.pdf"_s, u"Lease"_s, 3), item(u"bill of sale.pdf"_s, u"Car"_s, 4),
                                item(u"notes.txt"_s, u"Notes"_s, 5)};
    QList<SearchItemList::Change> changes = {{0, item(u"gas bill.pdf"_s, u"Gas for March"_s, 1)},
                                             {2, item(u"lease.pdf"_s, u"Lease of the flat, bill"_s, 3)},
                                             {4, item(u"notes.txt"_s, u"Phone bill notes"_s, 5)}};
    QList<SearchItem> added = {item(u"new bill.pdf"_s, u"Power"_s, 0), item(u"gas bill.pdf"_s, u"Again"_s, 0)};
    SearchItemList list{shared, changes, added};
    // What the list reads as, written out.
    QList<SearchItem> expected = {changes[0].second, shared[1], changes[1].second, shared[3],
                                  changes[2].second, added[0],  added[1]};
};

} // namespace

TEST(SearchItemList, ReadsTheSameItemsEveryWay)
{
    const Changed c;
    ASSERT_EQ(c.list.size(), c.expected.size());
    QList<SearchItem> iterated;
    for (const SearchItem &one : c.list)
        iterated.append(one);
    EXPECT_EQ(iterated, c.expected);
    for (qsizetype position = 0; position < c.expected.size(); ++position)
        EXPECT_EQ(c.list.at(position), c.expected[position]) << position;
    EXPECT_EQ(c.list.toList(), c.expected);
    EXPECT_EQ(QList<SearchItem>(c.list), c.expected);
    EXPECT_EQ(c.list.last(), c.added.last());
    EXPECT_TRUE(c.list == c.expected);
    EXPECT_FALSE(c.list == c.shared);
    EXPECT_TRUE(c.list == SearchItemList(c.expected)); // equal items, other parts
    EXPECT_FALSE(c.list.isSharedWith(SearchItemList(c.expected)));
    EXPECT_TRUE(c.list.isSharedWith(SearchItemList(c.list)));
}

TEST(SearchItemList, AListWithoutChangesIsTheSharedListItself)
{
    const Changed c;
    const SearchItemList plain(c.shared);
    EXPECT_EQ(plain.toList().constData(), c.shared.constData()); // nothing copied
    EXPECT_EQ(plain, c.shared);
    EXPECT_TRUE(SearchItemList().isEmpty());
    EXPECT_TRUE(SearchItemList(QList<SearchItem>(), {}, {item(u"a.pdf"_s, u"A"_s, 0)}) ==
                QList<SearchItem>{item(u"a.pdf"_s, u"A"_s, 0)});
}

// The rankings read the list through its changes; the hits must be those of its copy, order and reasons included.
TEST(SearchItemList, RankingsGiveTheHitsOfItsCopy)
{
    const Changed c;
    MeaningSearch ranker(nullptr, utc, [] { return now; });
    const QList<SearchItem> copy = c.list.toList();
    for (const QString &text : {u"bill"_s, u"gas"_s, u"phone bill"_s, u"invoices"_s}) {
        const SearchQuery query = QueryReader::read(text, now, utc);
        const QList<SearchHit> ranked = ranker.rank(c.list, query, {}, 60);
        EXPECT_EQ(ranked, ranker.rank(copy, query, {}, 60)) << text.toStdString();
        EXPECT_FALSE(ranked.isEmpty()) << text.toStdString();
        const QSet<FileUrl> matches = {c.shared[3].id};
        EXPECT_EQ(ranker.classic(c.list, text, matches, 200), ranker.classic(copy, text, matches, 200))
            << text.toStdString();
        EXPECT_EQ(ranker.related(c.list, text + u"?"_s, now, 5), ranker.related(copy, text + u"?"_s, now, 5))
            << text.toStdString();
    }
}
