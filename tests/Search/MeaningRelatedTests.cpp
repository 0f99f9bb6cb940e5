// The files related to a question: every match counts, nothing is dropped for a missing word.
#include "Search/FileQuestions.h"
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Holds MeaningSearch::related against plainlyRelated, a slow reference that scores every passing
// item from the same public parts: the query reader, the filter, the prepared fields and the
// vectors. Both run on one MeaningSearch, so they work from the same prepared items. A large
// generated list compares the two over many questions and limits, and short hand-written lists pin
// single rules with exact names and scores. The clock and calendar are fixed, so a phrase such as
// "last month" means the same span on every run.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

SearchItem item(const QString &path, const QString &text = {})
{
    // Category and vector stay unset here; tests that need them set them afterwards.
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
    // Without an embedder there is no question vector, so scores come from words and kinds alone,
    // even for items that carry a vector.
    return MeaningSearch(nullptr, utc, [] { return now; });
}

// The ranking written plainly: every passing item scored with its reasons, all of them sorted stably by score, the
// first `limit` kept. The search's own pass must give exactly these hits.
QList<SearchHit> plainlyRelated(MeaningSearch &search, const QList<SearchItem> &items, const QString &question,
                                int limit)
{
    SearchQuery query = QueryReader::read(question, now, utc);
    QStringList content = query.words;
    content.removeIf([](const QString &word) { return FileQuestions::questionWords().contains(word); });
    // The words are copied into `content` before they are cleared. With none left in the query,
    // the filter below can't turn an item away for lacking a word, while dates, strict kinds and
    // extensions still apply.
    query.words.clear();
    const std::optional<QList<float>> unit = search.questionVector(content.join(u' '));
    LocalCalendar::DayWriter days(utc);
    struct Scored
    {
        qsizetype index;
        int matches;
        double score;
        QStringList reasons;
    };
    QList<Scored> all;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const SearchItem &one = items[index];
        // An empty optional means the item fails the filter; a list, even an empty one, means it
        // passes and goes along as the reasons of the hit.
        const std::optional<QStringList> reasons = MeaningSearch::passes(one, query, days);
        if (!reasons)
            continue;
        const std::shared_ptr<const MeaningSearch::Prepared> prepared = search.prepared(one);
        int matches = 0;
        double sum = 0;
        for (const QString &word : content) {
            // Each content word counts once, at the weight of the field that find credits, however
            // many fields hold it.
            if (const auto field = MeaningSearch::find(word, prepared->fields)) {
                ++matches;
                sum += field->second;
            }
        }
        // A fitting loose kind counts as one more match, with a weight of 2.0 in place of a
        // field's.
        if (one.category && query.looseKinds.contains(*one.category)) {
            ++matches;
            sum += 2.0;
        }
        // All loose words together give one match at most: "receipts invoices" adds the same
        // whether one or both are found.
        if (std::ranges::any_of(query.looseWords, [&](const QString &word) {
                return bool(MeaningSearch::find(word, prepared->fields));
            })) {
            ++matches;
            sum += 1.0;
        }
        // The loop indexes both vectors with one counter, so their sizes must agree. Items with an
        // empty or a three-number vector get nothing from meaning instead of being read past their
        // end. Meaning moves the score but is never counted as a match.
        if (unit && prepared->unit && !unit->isEmpty() && unit->size() == prepared->unit->size()) {
            double dot = 0;
            for (qsizetype at = 0; at < unit->size(); ++at)
                dot += double((*unit)[at]) * double((*prepared->unit)[at]);
            sum += 2 * dot;
        }
        // Every match is worth 3.0 plus its weight. One word found in the text field alone gives
        // 3.0 + 1.2 = 4.2 before meaning is added.
        all.append({index, matches, 3.0 * matches + sum, *reasons});
    }
    // Once any item has a match, those scoring under 3.0 go, which removes items that are only
    // near in meaning, since twice a cosine is at most 2. When nothing matches, every passing item
    // stays and meaning or list order decides.
    if (std::ranges::any_of(all, [](const Scored &one) { return one.matches > 0; }))
        all.removeIf([](const Scored &one) { return one.score < 3.0; });
    // Equal scores are common in the generated list, so a sort that isn't stable would shuffle
    // ties and the comparison would fail.
    std::ranges::stable_sort(all, [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QList<SearchHit> hits;
    // A negative limit has to become 0 here, because mid(0, -1) would return the whole list. A
    // limit past the end simply gives all of it.
    for (const Scored &best : all.mid(0, std::max(0, limit)))
        hits.append({items[best.index], best.score, best.reasons});
    return hits;
}

// Many files across several chunks of work, with repeated texts (equal scores), some without a vector, some with an
// empty or a short one, of several kinds and dates.
QList<SearchItem> manyItems()
{
    const QStringList words{u"invoice"_s,   u"receipt"_s, u"electricity"_s, u"hotel"_s, u"booking"_s,
                            u"insurance"_s, u"payment"_s, u"beach"_s,       u"dog"_s,   u"lease"_s};
    const QList<std::optional<FileCategory>> kinds{std::nullopt, FileCategory::invoice, FileCategory::receipt,
                                                   FileCategory::photo, FileCategory::document};
    // A fixed seed gives the same list on each run, so a failing comparison can be repeated.
    std::mt19937 random(7);
    QList<SearchItem> made;
    for (int index = 0; index < 2600; ++index) {
        // The first word comes from the first four and the second from all ten, so 2600 items
        // share at most 40 texts and many scores tie.
        const QString text = words[random() % 4] + u' ' + words[random() % words.size()];
        // The index in the name keeps every path unique even where the words repeat. Every third
        // file is a txt and the rest are pdfs, so an extension in the question splits the list.
        SearchItem one = item(
            u"/tmp/many/%1 %2.%3"_s.arg(words[random() % words.size()]).arg(index).arg(index % 3 ? u"pdf"_s : u"txt"_s),
            text);
        // Every fifth item has no category, so the loose kind rule also meets items without one.
        one.category = kinds[index % kinds.size()];
        // Dates reach from today to 89 days back, so a question with a time span keeps some items
        // and drops others.
        one.date = now.addDays(-int(random() % 90));
        // An index divisible by both 11 and 13, such as 143, gets the empty vector because this
        // branch comes first. Items in neither branch keep no stored vector.
        if (index % 11 == 0)
            one.vector = QList<float>();
        else if (index % 13 == 0)
            one.vector = QList<float>{1, 2, 3};
        made.append(one);
    }
    return made;
}

TEST(MeaningRelated, GivesThePlainRankingForEveryQuestionAndLimit)
{
    const QList<SearchItem> items = manyItems();
    // Among these, "what is it" leaves no content word and "pelican walrus heron?" names words no
    // generated item holds, so the case without any match is compared too.
    const QStringList questions{
        u"how much was the electricity invoice?"_s, u"which receipts from last month mention the hotel?"_s,
        u"what did the dog do at the beach"_s,      u"what is it"_s,
        u"pdf invoices about the lease"_s,          u"pelican walrus heron?"_s};
    for (const bool withMeaning : {true, false}) {
        MeaningSearch search =
            withMeaning ? MeaningSearch(SentenceEmbedder::english(), utc, [] { return now; }) : wordsAlone();
        for (const QString &question : questions) {
            // -1 and 0 must give nothing, and 100'000 lies beyond the 2600 items, so both ends of
            // the cut are covered.
            for (const int limit : {-1, 0, 1, 5, 40, 100'000}) {
                SCOPED_TRACE(question.toStdString() + " limit " + std::to_string(limit));
                const QList<SearchHit> hits = search.related(items, question, now, limit);
                EXPECT_EQ(hits, plainlyRelated(search, items, question, limit));
            }
        }
    }
}

TEST(MeaningRelated, KeepsEveryFileWhenTheLimitPassesThem)
{
    MeaningSearch search(SentenceEmbedder::english(), utc, [] { return now; });
    QList<SearchItem> items{item(u"/tmp/r/a.txt"_s, u"hotel booking"_s), item(u"/tmp/r/b.txt"_s, u"hotel booking"_s),
                            item(u"/tmp/r/c.txt"_s, u"hotel"_s)};
    // The second file says the same as the first but its stored vector is empty, so it has to hold
    // its place by words alone.
    items[1].vector = QList<float>();
    const QList<SearchHit> hits = search.related(items, u"what did the hotel booking cost?"_s, now, 10);
    EXPECT_EQ(hits.size(), 3);
    EXPECT_EQ(hits, plainlyRelated(search, items, u"what did the hotel booking cost?"_s, 10));
}

TEST(MeaningRelated, AChangedListIsScoredAfresh)
{
    MeaningSearch search(SentenceEmbedder::english(), utc, [] { return now; });
    QList<SearchItem> items{item(u"/tmp/r/a.txt"_s, u"hotel booking"_s), item(u"/tmp/r/b.txt"_s, u"dog"_s)};
    const QString question = u"what did the hotel booking cost?"_s;
    // The second file says only "dog". It matches nothing while the first does, so it is dropped
    // although the limit has room.
    ASSERT_EQ(names(search.related(items, question, now, 5)), QStringList{u"a.txt"_s});
    // The write below detaches `items`, so `before` keeps the old text. Asking with it again at
    // the end shows that the same search answers from the list it is given and not from an earlier
    // result.
    const QList<SearchItem> before = items;
    items[1].text = u"hotel booking for the dog"_s;
    const QList<SearchHit> hits = search.related(items, question, now, 5);
    EXPECT_EQ(hits.size(), 2);
    EXPECT_EQ(hits, plainlyRelated(search, items, question, 5));
    EXPECT_EQ(names(search.related(before, question, now, 5)), QStringList{u"a.txt"_s});
}

TEST(MeaningRelated, EveryWordFoundCountsAndFilesMatchingNothingGo)
{
    MeaningSearch search = wordsAlone();
    const QList<SearchItem> items{item(u"/tmp/r/other.txt"_s, u"nothing here"_s),
                                  item(u"/tmp/r/pelican walrus.txt"_s, u"a heron stood by"_s),
                                  item(u"/tmp/r/heron.txt"_s)};
    const QList<SearchHit> hits = search.related(items, u"pelican walrus heron?"_s, now, 5);
    ASSERT_EQ(names(hits), (QStringList{u"pelican walrus.txt"_s, u"heron.txt"_s}));
    // Three matches give 3 * 3.0, two words in the name add 3.0 each and "heron" in the text adds
    // 1.2, 16.2 in all. "heron.txt" has a single match in its name for 6.0, and "other.txt" scores
    // 0 and goes, though it stands first in the list.
    EXPECT_DOUBLE_EQ(hits[0].score, 3 * 3.0 + 3.0 + 3.0 + 1.2);
    EXPECT_FALSE(hits[0].moment);
}

TEST(MeaningRelated, AQuestionWithoutContentWordsKeepsTheFirstFilesInOrder)
{
    MeaningSearch search = wordsAlone();
    const QList<SearchItem> items{item(u"/tmp/r/a.txt"_s), item(u"/tmp/r/b.txt"_s), item(u"/tmp/r/c.txt"_s)};
    const QList<SearchHit> hits = search.related(items, u"what is it"_s, now, 2);
    // No item has a match, so nothing falls under the 3.0 rule. All scores tie at 0, the list
    // order stands and the limit cuts off the third file.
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
