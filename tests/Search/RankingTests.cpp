// The two rankings: filters, words credited to fields, closeness in meaning, recency, set-aside copies, narrowing,
// reasons, and the plain search by names and content.
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Noon on a fixed day keeps every expected score and day exact: "yesterday" is Feb 14, 2024 and
// "last year" is 2023, whenever the tests run.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const QDateTime longAgo = now.addYears(-3); // too old for any recency bonus
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

// Gives the query "quarterly forecast" the first axis; everything else answers nothing.
class AxisEmbedder final : public SentenceEmbedder
{
public:
    // The axis is a unit vector, so a file vector {c, sqrt(1 - c²)} has a closeness of exactly c
    // to the query. The text must match in full; a query without a vector gets no closeness at
    // all.
    std::optional<QList<double>> vector(const QString &text) const override
    {
        if (text == "quarterly forecast"_L1)
            return QList<double>{1, 0};
        return std::nullopt;
    }
};

// Leaving out the date gives a file three years old, so its score holds no recency bonus and can
// be compared with whole word weights.
SearchItem item(const QString &name, const QDateTime &date = longAgo)
{
    return SearchItem{.id = FileUrl::fromPath(u"/home/me/Downloads/"_s + name), .date = date, .modified = date};
}

// Reads with the same moment and calendar that the searches below are given, so spans such as
// "yesterday" mean the same day on both sides.
SearchQuery query(const QString &text)
{
    return QueryReader::read(text, now, utc);
}

// With no embedder the query has no vector, so scores come from words, kinds, recency and
// set-aside folders alone.
MeaningSearch wordsOnly()
{
    return MeaningSearch(nullptr, utc, [] { return now; });
}

// Keeps the order of the hits, so comparing the result with a list checks the ranking as well as
// which files were found.
QStringList names(const QList<SearchHit> &hits)
{
    QStringList names;
    for (const SearchHit &hit : hits)
        names.append(hit.item.id.fileName());
    return names;
}

} // namespace

// Each case puts the word into one field of an otherwise empty file. The score is then 1.0 for
// being a hit plus the weight of that field: the name gives 1.0 + 3.0 = 4.0, the text 1.0 + 1.2 =
// 2.2.
TEST(Ranking, CreditsEachWordToItsFirstFieldWithItsReason)
{
    const struct Case
    {
        // Names the case in failure messages and also picks the one case that gets a match from
        // the word search.
        const char *label;
        std::function<void(SearchItem &)> place;
        double weight;
        QString reason;
        // Start in seconds of the spoken piece that answers; stays empty for fields that have no
        // time.
        std::optional<double> moment;
    } cases[] = {
        // The reasons quote the word as typed; fields hold it stemmed.
        {"name", [](SearchItem &i) { i = item(u"Zebras.pdf"_s); }, 3.0, u"\u201Czebras\u201D in the name"_s, {}},
        {"upcoming",
         [](SearchItem &i) { i.upcoming = u"Zebra crossing"_s; },
         3.0,
         u"\u201Czebras\u201D in its new name"_s,
         {}},
        {"picture", [](SearchItem &i) { i.labels = {u"zebra"_s}; }, 2.5, u"Shows zebras"_s, {}},
        {"folder", [](SearchItem &i) { i.folder = u"Animals/Zebras"_s; }, 2.0, u"In Animals/Zebras"_s, {}},
        {"tags", [](SearchItem &i) { i.tags = {u"Zebra"_s}; }, 2.0, u"Tagged \u201Czebras\u201D"_s, {}},
        {"summary",
         [](SearchItem &i) { i.summary = u"A zebra"_s; },
         2.0,
         u"\u201Czebras\u201D in what Quillory wrote"_s,
         {}},
        {"text", [](SearchItem &i) { i.text = u"Zebra-striped"_s; }, 1.2, u"\u201Czebras\u201D in the text"_s, {}},
        {"said",
         [](SearchItem &i) {
             // The second piece starts at 3727 seconds, which is 3600 + 2 * 60 + 7 and so reads
             // 1:02:07.
             i.spoken = QList<SpokenPiece>{{2, u"Hello"_s}, {3727, u"A zebra!"_s}};
         },
         1.4, u"Says \u201Czebras\u201D at 1:02:07"_s, 3727.0},
        // The word spread over two pieces is in the field but in no one piece.
        {"said across",
         [](SearchItem &i) {
             i.spoken = QList<SpokenPiece>{{2, u"ze"_s}, {3, u"zebra-"_s}};
         },
         1.4, u"Says \u201Czebras\u201D at 0:03"_s, 3.0},
        // Found nowhere, but the system's word search matched the file.
        {"content", [](SearchItem &) {}, 1.2, u"\u201Czebras\u201D in the text"_s, {}},
    };
    for (const Case &c : cases) {
        MeaningSearch search = wordsOnly();
        // A fresh file for each case, so that no field filled by an earlier case can earn the
        // credit.
        SearchItem file = item(u"file.pdf"_s);
        c.place(file);
        // Built after the case has changed the file, because the name case replaces the whole item
        // and its id with it. The std::string makes this a comparison of characters; two bare
        // literals would compare addresses.
        const QSet<FileUrl> matches = c.label == std::string("content") ? QSet<FileUrl>{file.id} : QSet<FileUrl>{};
        const QList<SearchHit> hits = search.rank({file}, query(u"zebras"_s), matches, 60);
        // An assertion rather than an expectation, since the lines after it read the first hit and
        // must not run on an empty list.
        ASSERT_EQ(hits.size(), 1) << c.label;
        EXPECT_DOUBLE_EQ(hits[0].score, 1.0 + c.weight) << c.label;
        EXPECT_EQ(hits[0].reasons, QStringList{c.reason}) << c.label;
        EXPECT_EQ(hits[0].moment, c.moment) << c.label;
    }
}

TEST(Ranking, AWordInNameAndTextCountsOnceForTheName)
{
    MeaningSearch search = wordsOnly();
    SearchItem both = item(u"Budget 2024.xlsx"_s);
    both.text = u"The budget for next year"_s;
    const QList<SearchHit> hits = search.rank({both}, query(u"budget"_s), {}, 60);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_DOUBLE_EQ(hits[0].score, 4.0);
    EXPECT_EQ(hits[0].reasons, QStringList{u"\u201Cbudget\u201D in the name"_s});
    EXPECT_FALSE(hits[0].moment);
}

// The query has no words left after the span, so each file inside it starts from 1.0. Noon today
// and noon two days ago fall outside Feb 14 and drop out.
TEST(Ranking, ATimeSpanAloneListsItsFilesWithTheirDays)
{
    MeaningSearch search = wordsOnly();
    const QDateTime yesterday = now.addDays(-1);
    SearchItem kept = item(u"a.pdf"_s, yesterday);
    // An hour newer than the other file, so recency alone would put it first; only the set-aside
    // folder moves it down.
    SearchItem copy = item(u"b.pdf"_s, yesterday.addSecs(3600));
    copy.folder = u"Archive/Old files"_s;
    const QList<SearchHit> hits = search.rank({kept, copy, item(u"c.pdf"_s, now), item(u"d.pdf"_s, now.addDays(-2))},
                                              query(u"yesterday"_s), {}, 60);
    ASSERT_EQ(names(hits), (QStringList{u"a.pdf"_s, u"b.pdf"_s}));
    // The bonus shrinks evenly over 365 days, or 31,536,000 seconds. One day of age leaves 0.3 *
    // (1 - 0.00274), about 0.2992.
    EXPECT_DOUBLE_EQ(hits[0].score, 1.0 + 0.3 * (1 - 86400.0 / 31'536'000));
    // At 23 hours of age the score is about 1.2992 - 1.5 = -0.2008. A score below zero lowers the
    // file's place but does not remove it.
    EXPECT_DOUBLE_EQ(hits[1].score, 1.0 + 0.3 * (1 - 82800.0 / 31'536'000) - 1.5);
    EXPECT_EQ(hits[0].reasons, QStringList{u"Feb 14, 2024"_s});
    EXPECT_EQ(hits[1].reasons, QStringList{u"Feb 14, 2024"_s});
}

// Both files earn 4.0 for the name, and the copy falls to 2.5. The last folder holds both
// set-aside names, yet the difference stays 1.5, so the deduction is made once per file.
TEST(Ranking, SetAsideCopiesScoreLower)
{
    MeaningSearch search = wordsOnly();
    SearchItem original = item(u"Lease.pdf"_s);
    original.folder = u"Home"_s;
    for (const QString &folder : {u"Old files"_s, u"Home/Duplicates"_s, u"Duplicates/Old files"_s}) {
        SearchItem copy = item(u"Lease copy.pdf"_s);
        copy.folder = folder;
        // The copy goes in first, so the original can only come out on top through its score, not
        // through the order of the input.
        const QList<SearchHit> hits = search.rank({copy, original}, query(u"lease"_s), {}, 60);
        ASSERT_EQ(names(hits), (QStringList{u"Lease.pdf"_s, u"Lease copy.pdf"_s})) << folder.toStdString();
        EXPECT_DOUBLE_EQ(hits[0].score - hits[1].score, 1.5) << folder.toStdString();
    }
    // Only whole folder names count.
    SearchItem near = item(u"Lease copy.pdf"_s);
    // Begins with the letters of "Old files" but is another folder name, so a comparison by prefix
    // would wrongly lower this file to 2.5.
    near.folder = u"Old filesystem"_s;
    const QList<SearchHit> hits = search.rank({near, original}, query(u"lease"_s), {}, 60);
    EXPECT_DOUBLE_EQ(hits[0].score, hits[1].score);
}

// The word in the name gives 4.0 and the date adds 0.3 * (1 - age / 365 days), held between 0 and
// 0.3. Half of that year gives 0.15; forty years give 0, not a negative amount.
TEST(Ranking, RecencyAddsAtMostATenthOfAWord)
{
    MeaningSearch search = wordsOnly();
    const struct
    {
        QDateTime date;
        double bonus;
    } cases[] = {
        {now, 0.3},
        {now.addSecs(-31'536'000 / 2), 0.15},
        {now.addSecs(-31'536'000), 0.0},
        {now.addYears(-40), 0.0},
        // A name dated in the future ("Plan 2099") tops nothing: it counts as today.
        {now.addSecs(3600), 0.3},
        {QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC), 0.3},
    };
    for (const auto &c : cases) {
        const QList<SearchHit> hits = search.rank({item(u"plan.txt"_s, c.date)}, query(u"plan"_s), {}, 60);
        ASSERT_EQ(hits.size(), 1);
        // The bonus comes from a division, so the scores are compared with a small tolerance.
        EXPECT_NEAR(hits[0].score, 4.0 + c.bonus, 1e-9) << c.date.toString(Qt::ISODate).toStdString();
    }
}

// The file's name holds "quarterly" but not "forecast", so closeness decides whether it stays. The
// limit lies above 0.71 and no higher than 0.72, and the sign counts: -0.9 is far away, not close.
TEST(Ranking, MissingWordsNeedClosenessInMeaning)
{
    const auto axis = std::make_shared<AxisEmbedder>();
    const struct
    {
        double closeness;
        bool kept;
    } cases[] = {{0.72, true}, {0.71, false}, {0.9, true}, {-0.9, false}};
    for (const auto &c : cases) {
        MeaningSearch search(axis, utc, [] { return now; });
        SearchItem report = item(u"Quarterly report.pdf"_s);
        // The second number brings the vector to length one, so its closeness to the axis {1, 0}
        // is the first number itself.
        report.vector = QList<float>{float(c.closeness), float(std::sqrt(1 - c.closeness * c.closeness))};
        const QList<SearchHit> hits = search.rank({report}, query(u"quarterly forecast"_s), {}, 60);
        ASSERT_EQ(hits.size(), c.kept ? 1 : 0) << c.closeness;
        if (c.kept) {
            // For 0.72 this is 1.0 + 3.0 + 0.72 = 4.72: the missing word earns nothing and the
            // closeness is added as it is. The vector holds floats, hence the wider tolerance.
            EXPECT_NEAR(hits[0].score, 1.0 + 3.0 + c.closeness, 1e-6);
            EXPECT_EQ(hits[0].reasons, (QStringList{u"\u201Cquarterly\u201D in the name"_s, u"Close in meaning"_s}));
        }
    }

    // With every word found, closeness only adds.
    MeaningSearch search(axis, utc, [] { return now; });
    SearchItem both = item(u"Quarterly forecast.pdf"_s);
    // Again of length one, as 0.25 + 0.75 = 1. A closeness of 0.5 would be too low for a file with
    // a missing word.
    both.vector = QList<float>{0.5f, float(std::sqrt(0.75))};
    const QList<SearchHit> hits = search.rank({both}, query(u"quarterly forecast"_s), {}, 60);
    ASSERT_EQ(hits.size(), 1);
    // Two words in the name and the closeness make 7.5. The closeness raises the score but is not
    // given as a reason, because the words already explain the hit.
    EXPECT_NEAR(hits[0].score, 1.0 + 3.0 + 3.0 + 0.5, 1e-6);
    EXPECT_FALSE(hits[0].reasons.contains(u"Close in meaning"_s));
}

// The file has a vector but the query has none, so the missing word cannot be excused.
TEST(Ranking, WithoutAnEmbeddingEveryWordMustBeFound)
{
    MeaningSearch search = wordsOnly();
    SearchItem report = item(u"Quarterly report.pdf"_s);
    report.vector = QList<float>{0.99f, 0.1f};
    EXPECT_TRUE(search.rank({report}, query(u"quarterly forecast"_s), {}, 60).isEmpty());
    // The word search's match stands in for "forecast", which no field holds, and is credited as a
    // word in the text. "quarterly" keeps its own credit for the name.
    const QList<SearchHit> matched = search.rank({report}, query(u"quarterly forecast"_s), {report.id}, 60);
    ASSERT_EQ(matched.size(), 1);
    EXPECT_EQ(matched[0].reasons,
              (QStringList{u"\u201Cquarterly\u201D in the name"_s, u"\u201Cforecast\u201D in the text"_s}));
}

// The word names a kind of paper and can also be looked for as text. As soon as one file holds it,
// files that merely have the kind are left out.
TEST(Ranking, ASpecificPaperWordHidesFilesThatOnlyShareTheKind)
{
    MeaningSearch search = wordsOnly();
    QList<SearchItem> papers;
    // None of these names contains the query's word, so at first the category is all that ties the
    // files to it.
    for (const QString &name : {u"scan 1.pdf"_s, u"scan 2.pdf"_s, u"scan 3.pdf"_s, u"scan 4.pdf"_s}) {
        SearchItem paper = item(name);
        paper.category = FileCategory::idDocument;
        papers.append(paper);
    }
    papers[2].text = u"Passport of the United Kingdom"_s;
    const QList<SearchHit> hits = search.rank(papers, query(u"passport"_s), {}, 60);
    ASSERT_EQ(names(hits), QStringList{u"scan 3.pdf"_s});
    // The file that says the word scores 2.0 more than the 1.0 that the kind alone earns further
    // down.
    EXPECT_DOUBLE_EQ(hits[0].score, 3.0);
    EXPECT_EQ(hits[0].reasons, QStringList{u"Says \u201Cpassport\u201D"_s});

    // Without a file holding the word, the kind answers.
    papers[2].text.clear();
    // The same query now returns all four files: narrowing depends on what the searched files
    // hold, not on the query alone.
    const QList<SearchHit> kinds = search.rank(papers, query(u"passport"_s), {}, 60);
    EXPECT_EQ(kinds.size(), 4);
    EXPECT_EQ(kinds[0].reasons, QStringList{u"ID document"_s});
    EXPECT_DOUBLE_EQ(kinds[0].score, 1.0);
}

// Here a file with the word in its name does not push out the others, unlike "passport" above. The
// word also covers more than one category, as the invoice is found too.
TEST(Ranking, AGeneralPaperWordNeverNarrows)
{
    MeaningSearch search = wordsOnly();
    SearchItem receipt = item(u"shop.pdf"_s);
    receipt.category = FileCategory::receipt;
    SearchItem invoice = item(u"work.pdf"_s);
    invoice.category = FileCategory::invoice;
    SearchItem named = item(u"Receipts March.txt"_s);
    // A plain document, so only its name can bring it in. The other document has neither the kind
    // nor the word and stays out.
    named.category = FileCategory::document;
    SearchItem other = item(u"notes.txt"_s);
    other.category = FileCategory::document;
    const QList<SearchHit> hits = search.rank({receipt, invoice, named, other}, query(u"receipts"_s), {}, 60);
    ASSERT_EQ(names(hits), (QStringList{u"Receipts March.txt"_s, u"shop.pdf"_s, u"work.pdf"_s}));
    EXPECT_EQ(hits[0].reasons, QStringList{u"\u201Creceipts\u201D in the name"_s});
    EXPECT_EQ(hits[1].reasons, QStringList{u"Receipt"_s});
    EXPECT_EQ(hits[2].reasons, QStringList{u"Invoice"_s});
}

// "dog" finds the photo through its theme and label and the letter through its text. The cat
// picture belongs to the same theme but is left out, because the word asks for something narrower.
TEST(Ranking, ThemeWordsAlsoFindDocumentsThatHoldThem)
{
    MeaningSearch search = wordsOnly();
    SearchItem photo = item(u"IMG_1.jpg"_s);
    photo.category = FileCategory::photo;
    photo.labels = {u"dog"_s, u"grass"_s};
    SearchItem letter = item(u"letter.pdf"_s);
    letter.category = FileCategory::document;
    letter.text = u"The dog must be walked"_s;
    SearchItem unrelated = item(u"cat.jpg"_s);
    unrelated.category = FileCategory::photo;
    unrelated.labels = {u"cat"_s};
    const QList<SearchHit> hits = search.rank({letter, photo, unrelated}, query(u"dog"_s), {}, 60);
    ASSERT_EQ(names(hits), (QStringList{u"IMG_1.jpg"_s, u"letter.pdf"_s}));
    // The theme comes before the label it was found by; the order of the reasons is part of what
    // is checked.
    EXPECT_EQ(hits[0].reasons, (QStringList{u"Pets and animals"_s, u"Shows dog"_s}));
    EXPECT_EQ(hits[1].reasons, QStringList{u"\u201Cdog\u201D in the text"_s});

    // A broad theme word asks for the theme only.
    EXPECT_EQ(names(search.rank({letter, photo, unrelated}, query(u"pets"_s), {}, 60)),
              (QStringList{u"IMG_1.jpg"_s, u"cat.jpg"_s}));
}

// Each block leaves in files that miss one condition, so a filter that lets too much through shows
// up as an extra name.
TEST(Ranking, FiltersByKindFolderExtensionThemeAndSpan)
{
    MeaningSearch search = wordsOnly();
    SearchItem sheet = item(u"budget.xlsx"_s);
    sheet.category = FileCategory::spreadsheet;
    SearchItem sorted = item(u"minutes.docx"_s);
    sorted.category = FileCategory::document;
    sorted.folder = u"Documents/Club"_s;
    SearchItem loose = item(u"readme.txt"_s);
    loose.category = FileCategory::document;
    // Gets no category: lying in the "Documents" folder is not enough to answer the query for
    // spreadsheets.
    SearchItem unknown = item(u"mystery.bin"_s);
    unknown.folder = u"Documents"_s;
    // A spreadsheet's default folder is "Documents": everything sorted there answers too.
    const QList<SearchHit> sheets = search.rank({sheet, sorted, loose, unknown}, query(u"spreadsheets"_s), {}, 60);
    EXPECT_EQ(names(sheets), (QStringList{u"budget.xlsx"_s, u"minutes.docx"_s}));
    EXPECT_EQ(sheets[1].reasons, QStringList{u"Document"_s});

    EXPECT_EQ(names(search.rank({sheet, sorted, loose}, query(u"docx"_s), {}, 60)), QStringList{u"minutes.docx"_s});
    // The extension is compared without regard to case.
    SearchItem upper = item(u"SCAN.PDF"_s);
    EXPECT_EQ(names(search.rank({upper, loose}, query(u"pdf"_s), {}, 60)), QStringList{u"SCAN.PDF"_s});

    SearchItem close = item(u"IMG_2.jpg"_s);
    close.category = FileCategory::photo;
    close.faces = 1;
    // The size of the largest face separates the reasons: 0.2 counts as up close, while 0.01 with
    // three faces is just a photo of people. Both answer "selfies".
    close.largestFace = 0.2;
    SearchItem far = item(u"IMG_3.jpg"_s);
    far.category = FileCategory::photo;
    far.faces = 3;
    far.largestFace = 0.01;
    SearchItem filed = item(u"IMG_4.jpg"_s);
    filed.category = FileCategory::photo;
    // No faces are set, so this photo is found by its folder's name, whose unusual capitals must
    // not matter.
    filed.folder = u"Images/selfies & PEOPLE"_s;
    const QList<SearchHit> people = search.rank({close, far, filed, sheet}, query(u"selfies"_s), {}, 60);
    ASSERT_EQ(names(people), (QStringList{u"IMG_2.jpg"_s, u"IMG_3.jpg"_s, u"IMG_4.jpg"_s}));
    EXPECT_EQ(people[0].reasons, QStringList{u"A face up close"_s});
    EXPECT_EQ(people[1].reasons, QStringList{u"Photos of people"_s});

    // Inside 2023, the year before the fixed "now". The other photo carries the default date in
    // 2021 and must drop out.
    SearchItem lastYear = item(u"summer.jpg"_s, QDateTime(QDate(2023, 7, 1), QTime(9, 0), Qt::UTC));
    lastYear.category = FileCategory::photo;
    EXPECT_EQ(names(search.rank({lastYear, close}, query(u"photos from last year"_s), {}, 60)),
              QStringList{u"summer.jpg"_s});
    EXPECT_EQ(search.rank({lastYear}, query(u"photos from last year"_s), {}, 60)[0].reasons,
              (QStringList{u"Photo"_s, u"Jul 1, 2023"_s}));
}

// All four files score 4.0, since the last one's text and summary add nothing to the word already
// credited to its name. They therefore come out in the order they went in, not by name.
TEST(Ranking, SortsStablyAndKeepsTheLimit)
{
    MeaningSearch search = wordsOnly();
    QList<SearchItem> items;
    for (const QString &name : {u"b plan.txt"_s, u"a plan.txt"_s, u"c plan.txt"_s})
        items.append(item(name));
    SearchItem best = item(u"plan.txt"_s);
    best.text = u"plan"_s;
    best.summary = u"plan"_s;
    items.append(best);
    EXPECT_EQ(names(search.rank(items, query(u"plan"_s), {}, 60)),
              (QStringList{u"b plan.txt"_s, u"a plan.txt"_s, u"c plan.txt"_s, u"plan.txt"_s}));
    // The limit cuts the sorted list from the end; a limit of zero gives nothing.
    EXPECT_EQ(names(search.rank(items, query(u"plan"_s), {}, 2)), (QStringList{u"b plan.txt"_s, u"a plan.txt"_s}));
    EXPECT_TRUE(search.rank(items, query(u"plan"_s), {}, 0).isEmpty());
    // Words the reader ignores leave a query that asks for nothing, and that finds no files rather
    // than all of them.
    EXPECT_TRUE(search.rank(items, query(u"the of"_s), {}, 60).isEmpty());
}

// The two rankings treat the same characters differently: one drops signs and joining words, the
// other looks for them literally in the names.
TEST(Ranking, SearchSyntaxIsSearchedAsPlainWords)
{
    MeaningSearch search = wordsOnly();
    SearchItem near = item(u"near or far.txt"_s);
    SearchItem star = item(u"a*b \"q\".txt"_s);
    // The reader keeps only words: "or" is ignored, "near" is a word like any other.
    const QList<SearchHit> hits = search.rank({near, star}, query(u"\"NEAR\" OR * near*"_s), {}, 60);
    ASSERT_EQ(names(hits), QStringList{u"near or far.txt"_s});
    // Typed twice, once in quotes and once with a star, the word still gives a single reason.
    EXPECT_EQ(hits[0].reasons, QStringList{u"\u201Cnear\u201D in the name"_s});
    // The plain search looks for the typed pieces inside names, quotes and stars included.
    EXPECT_EQ(names(search.classic({near, star}, u"*"_s, {}, 200)), QStringList{u"a*b \"q\".txt"_s});
    EXPECT_EQ(names(search.classic({near, star}, u"\"q\""_s, {}, 200)), QStringList{u"a*b \"q\".txt"_s});
    // Case is ignored, and here "OR" is ordinary text that occurs in the first name only.
    EXPECT_EQ(names(search.classic({near, star}, u"OR"_s, {}, 200)), QStringList{u"near or far.txt"_s});
}

// The query is split at spaces and each piece must occur in the name, in any order and case.
// "tax-2022.pdf" lacks one piece and has no content match, so it is missing.
TEST(Ranking, PlainSearchMatchesNamesThenContent)
{
    MeaningSearch search = wordsOnly();
    const SearchItem final2023 = item(u"Tax-2023-final.pdf"_s, now.addDays(-30));
    const SearchItem older2022 = item(u"tax-2022.pdf"_s, now.addDays(-10));
    const SearchItem content = item(u"scan.pdf"_s, now.addDays(-1));
    const SearchItem newer2023 = item(u"2023 tax.pdf"_s, now.addDays(-2));
    const QList<SearchHit> hits =
        search.classic({final2023, older2022, content, newer2023}, u"  Tax  2023 "_s, {content.id}, 200);
    // Name matches come first, the newer one leading (2 days old before 30). The content match is
    // the newest of all at one day, yet stays last.
    ASSERT_EQ(names(hits), (QStringList{u"2023 tax.pdf"_s, u"Tax-2023-final.pdf"_s, u"scan.pdf"_s}));
    EXPECT_EQ(hits[0].score, 2.0);
    EXPECT_EQ(hits[0].reasons, QStringList{u"Name matches"_s});
    EXPECT_EQ(hits[2].score, 1.0);
    EXPECT_EQ(hits[2].reasons, QStringList{u"In the text"_s});
    EXPECT_FALSE(hits[2].moment);
    EXPECT_EQ(search.classic({final2023, newer2023}, u"tax"_s, {}, 1).size(), 1);
    // A query of spaces has no pieces, and then even a file reported by the word search is not
    // returned.
    EXPECT_TRUE(search.classic({final2023}, u"   "_s, {final2023.id}, 200).isEmpty());
}

// Fractions are cut off, not rounded (59.9 gives 0:59), and negative times count as zero. Hours
// appear from 3600 seconds on, and only then are the minutes padded to two digits.
TEST(Ranking, WritesRecordingTimesAsClocks)
{
    const struct
    {
        double seconds;
        const char *clock;
    } cases[] = {{0, "0:00"},     {245, "4:05"},     {59.9, "0:59"},    {-5, "0:00"},
                 {3599, "59:59"}, {3600, "1:00:00"}, {3727, "1:02:07"}, {36000.5, "10:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(MeaningSearch::clock(c.seconds), QString::fromUtf8(c.clock)) << c.seconds;
}

TEST(Ranking, ManyItemsRankAsOneList)
{
    // More items than one scoring task takes: ties keep the items' order across tasks, and a specific paper word
    // found near the end hides the papers of every task that only share its kind.
    MeaningSearch search = wordsOnly();
    QList<SearchItem> items;
    for (int index = 0; index < 5000; ++index) {
        SearchItem paper = item(u"scan %1.pdf"_s.arg(index, 4, 10, QChar(u'0')));
        paper.category = FileCategory::idDocument;
        items.append(paper);
    }
    // The limit is above the number of items, so the whole order can be compared.
    const QList<SearchHit> kinds = search.rank(items, query(u"passport"_s), {}, 6000);
    ASSERT_EQ(kinds.size(), 5000);
    for (int index = 0; index < 5000; ++index)
        ASSERT_EQ(kinds[index].item.id, items[index].id) << index;

    // The later file is changed first and both get equal credit, so the expected order can only
    // come from their places in the list.
    items[4321].summary = u"Passport renewal"_s;
    items[17].summary = u"Passport photo"_s;
    EXPECT_EQ(names(search.rank(items, query(u"passport"_s), {}, 60)),
              (QStringList{u"scan 0017.pdf"_s, u"scan 4321.pdf"_s}));
}

// The photo fits both themes, one by its label and one by its folder. Only the first reason is
// checked, as others may follow it.
TEST(Ranking, TheFirstThemeInItsOrderGivesTheReason)
{
    MeaningSearch search = wordsOnly();
    SearchItem both = item(u"IMG_9.jpg"_s);
    both.category = FileCategory::photo;
    both.labels = {u"dog"_s};
    both.folder = u"Images/Travel & places"_s;
    // Travel comes before animals among the themes, whatever the order typed.
    const QList<SearchHit> hits = search.rank({both}, query(u"dog travel"_s), {}, 60);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].reasons.first(), u"Travel and places"_s);
}
