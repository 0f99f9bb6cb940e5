// The files related to a question: every match counts, nothing is dropped for a missing word.
#include "Search/MeaningSearch.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

SearchItem item(const QString &path, const QString &text = {})
{
    return SearchItem{.id = FileUrl::fromPath(path), .date = now, .text = text, .modified = now};
}

QStringList names(const QList<SearchHit> &hits)
{
    QStringList result;
    for (const SearchHit &hit : hits)
        result.append(hit.item.id.fileName());
    return result;
}

MeaningSearch wordsAlone()
{
    return MeaningSearch(nullptr, utc, [] { return now; });
}

TEST(MeaningRelated, EveryWordFoundCountsAndFilesMatchingNothingGo)
{
    MeaningSearch search = wordsAlone();
    const QList<SearchItem> items{item(u"/tmp/r/other.txt"_s, u"nothing here"_s),
                                  item(u"/tmp/r/pelican walrus.txt"_s, u"a heron stood by"_s),
                                  item(u"/tmp/r/heron.txt"_s)};
    const QList<SearchHit> hits = search.related(items, u"pelican walrus heron?"_s, now, 5);
    ASSERT_EQ(names(hits), (QStringList{u"pelican walrus.txt"_s, u"heron.txt"_s}));
    EXPECT_DOUBLE_EQ(hits[0].score, 3 * 3.0 + 3.0 + 3.0 + 1.2);
    EXPECT_FALSE(hits[0].moment);
}

TEST(MeaningRelated, AQuestionWithoutContentWordsKeepsTheFirstFilesInOrder)
{
    MeaningSearch search = wordsAlone();
    const QList<SearchItem> items{item(u"/tmp/r/a.txt"_s), item(u"/tmp/r/b.txt"_s), item(u"/tmp/r/c.txt"_s)};
    const QList<SearchHit> hits = search.related(items, u"what is it"_s, now, 2);
    EXPECT_EQ(names(hits), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    for (const SearchHit &hit : hits)
        EXPECT_EQ(hit.score, 0);
    EXPECT_TRUE(search.related({}, u"what is it"_s, now, 2).isEmpty());
}

TEST(MeaningRelated, AnEmptyQuestionHasNoVector)
{
    MeaningSearch search = wordsAlone();
    EXPECT_FALSE(search.questionVector(QString()));
    EXPECT_FALSE(search.questionVector(u"pelican"_s));
}

} // namespace
