// The ranker's preparation: stems, tokens, word fields, descriptions, unit vectors and the two caches.
#include "Search/MeaningSearch.h"

#include <QtConcurrent>
#include <gtest/gtest.h>

#include <atomic>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how the ranker prepares text and vectors. The static steps, from stems and tokens to
// fields, descriptions and unit vectors, are compared with exact results, and then a MeaningSearch
// object is asked repeatedly to show what it remembers. GenerationEmbedder makes that visible: its
// answer follows a number the test changes, so an old vector after a change must have been kept
// and a new one must have been computed. The last test prepares the same items from several
// threads on one shared object.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

// Answers every text with {generation, 1}: a change of generation shows which vectors were computed afresh.
class GenerationEmbedder final : public SentenceEmbedder
{
public:
    // The constant 1.0 keeps generations apart after scaling to unit length: {1, 1} and {2, 1}
    // point in different directions, while {1, 0} and {2, 0} would both become {1, 0}.
    std::optional<QList<double>> vector(const QString &) const override { return QList<double>{generation, 1.0}; }
    // Atomic, so that the test may change it while a search reads it on another thread without a
    // data race.
    std::atomic<double> generation = 1;
};

SearchItem itemAt(const QString &path)
{
    return SearchItem{.id = FileUrl::fromPath(path), .date = now, .modified = now};
}

QStringList sorted(const QSet<QString> &set)
{
    // A QSet has no dependable order, so its members are sorted before they are compared with a
    // list.
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

TEST(MeaningSearch, StemsPluralEndings)
{
    // The pairs pull against each other: "buses" loses "es" but "shoes" only "s", and "studies"
    // ends in "y" while "ties" becomes "tie". "glass", "gas" and "its" end in "s" without being
    // plurals and must stay whole, as must a single letter and the empty word.
    const struct
    {
        const char *word, *stem;
    } cases[] = {
        {"studies", "study"}, {"batteries", "battery"}, {"buses", "bus"},   {"boxes", "box"},       {"taxes", "tax"},
        {"watches", "watch"}, {"wishes", "wish"},       {"quizes", "quiz"}, {"shoes", "shoe"},      {"files", "file"},
        {"notes", "note"},    {"glass", "glass"},       {"bus", "bus"},     {"gas", "gas"},         {"ties", "tie"},
        {"cats", "cat"},      {"its", "its"},           {"s", "s"},         {"invoice", "invoice"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MeaningSearch::stem(QString::fromUtf8(c.word)), QString::fromUtf8(c.stem)) << c.word;
}

TEST(MeaningSearch, TokensKeepHyphenatedWordsBothWays)
{
    // The joined form stands beside the parts, so a file named "e-mail" is found by "email" as
    // well as by "mail".
    EXPECT_EQ(sorted(MeaningSearch::tokens(u"e-mail"_s)), (QStringList{u"e"_s, u"email"_s, u"mail"_s}));
    // Underscore, comma, space and exclamation mark all part words. The result keeps the order of
    // the text, and each word is already stemmed, as "boxes" shows.
    EXPECT_EQ(MeaningSearch::words(u"tax_return, 2023!boxes"_s),
              (QStringList{u"tax"_s, u"return"_s, u"2023"_s, u"box"_s}));
    // Not lower-cased here: every caller does that first.
    EXPECT_EQ(MeaningSearch::words(u"Files"_s), QStringList{u"File"_s});
    EXPECT_TRUE(MeaningSearch::tokens(u" -- "_s).isEmpty());
}

TEST(MeaningSearch, BuildsTheSevenFieldsInOrder)
{
    SearchItem item = itemAt(u"/w/Tax-Return 2023.pdf"_s);
    item.upcoming = u"2023 Tax return"_s;
    item.labels = {u"Paper"_s, u"Text"_s};
    item.folder = u"Finance/Taxes"_s;
    item.tags = {u"Urgent"_s};
    item.summary = u"Filed returns"_s;
    item.text = u"Income statements"_s;
    item.spoken = QList<SpokenPiece>{{0, u"Hello there"_s}, {5, u"General Kenobi"_s}};
    const QList<MeaningSearch::Field> fields = MeaningSearch::fields(item);
    // The words of each field are sorted, not in text order, and the extension "pdf" isn't among
    // them. Tags join the folder field, and both spoken pieces end up together in "said". The
    // order of the fields is part of the contract, since find credits the first one that holds a
    // word.
    const struct
    {
        const char *name;
        double weight;
        QStringList ordered;
    } expected[] = {
        {"name", 3.0, {u"2023"_s, u"return"_s, u"tax"_s, u"taxreturn"_s}},
        {"upcoming", 3.0, {u"2023"_s, u"return"_s, u"tax"_s}},
        {"picture", 2.5, {u"paper"_s, u"text"_s}},
        {"folder", 2.0, {u"finance"_s, u"tax"_s, u"urgent"_s}},
        {"summary", 2.0, {u"filed"_s, u"return"_s}},
        {"text", 1.2, {u"income"_s, u"statement"_s}},
        {"said", 1.4, {u"general"_s, u"hello"_s, u"kenobi"_s, u"there"_s}},
    };
    // Stops the test here if the count is wrong, since the loop below indexes seven fields.
    ASSERT_EQ(fields.size(), 7);
    for (int index = 0; index < 7; ++index) {
        EXPECT_EQ(fields[index].name, QString::fromUtf8(expected[index].name));
        EXPECT_EQ(fields[index].weight, expected[index].weight) << expected[index].name;
        EXPECT_EQ(fields[index].ordered, expected[index].ordered) << expected[index].name;
    }
}

TEST(MeaningSearch, FieldsFindWholeWordsAndLongBeginnings)
{
    const MeaningSearch::Field field{u"text"_s, 1.2, {u"gas"_s, u"invoice"_s, u"tax"_s}};
    // Four letters are enough for a beginning: "invo" finds "invoice" and "inv" doesn't, while
    // "tax" and "gas" are found as whole words. has takes the word as it stands, so "invoices"
    // fails here.
    const struct
    {
        const char *word;
        bool found;
    } cases[] = {
        {"invoice", true}, {"invo", true},      {"inv", false},  {"tax", true}, {"ta", false},
        {"gas", true},     {"invoices", false}, {"zzzz", false}, {"a", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(field.has(QString::fromUtf8(c.word)), c.found) << c.word;

    const QList<MeaningSearch::Field> fields{
        {u"name"_s, 3.0, {u"report"_s}},
        {u"text"_s, 1.2, {u"invoice"_s, u"report"_s}},
        {u"said"_s, 1.4, {u"invoice"_s}},
    };
    // find stems the word first, so "reports" reaches "report", which has on its own would not do.
    EXPECT_EQ(MeaningSearch::find(u"reports"_s, fields), std::pair(u"name"_s, 3.0));
    // Credited to the first field that holds it, not the heaviest.
    EXPECT_EQ(MeaningSearch::find(u"invoices"_s, fields), std::pair(u"text"_s, 1.2));
    EXPECT_FALSE(MeaningSearch::find(u"receipt"_s, fields));
}

TEST(MeaningSearch, DescribesAnItemForItsVector)
{
    SearchItem item = itemAt(u"/w/Tax-Return_2023.final.pdf"_s);
    item.summary = u"Filed return"_s;
    item.labels = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    item.category = FileCategory::taxDocument;
    // Hyphen and underscore turn into spaces and only the last extension goes, so "final" stays.
    // Of five labels the first four are used. Parts that are missing leave no separator behind, as
    // the plain "notes" shows.
    EXPECT_EQ(MeaningSearch::description(item), u"Tax Return 2023.final. Filed return. a, b, c, d. Tax document"_s);
    EXPECT_EQ(MeaningSearch::description(itemAt(u"/w/notes"_s)), u"notes"_s);
}

TEST(MeaningSearch, ScalesVectorsToUnitLength)
{
    // The length of {3, 4} is 5, which gives 0.6 and 0.8. A zero vector comes back as it is, since
    // dividing by its length of 0 would fill it with NaN.
    EXPECT_EQ(MeaningSearch::unit({3, 4}), (QList<float>{0.6f, 0.8f}));
    EXPECT_EQ(MeaningSearch::unit({0, 0, 0}), (QList<float>{0, 0, 0}));
    EXPECT_TRUE(MeaningSearch::unit({}).isEmpty());
}

TEST(MeaningSearch, WithoutAnEmbeddingThereAreNoVectors)
{
    MeaningSearch search(nullptr, utc, [] { return now; });
    EXPECT_FALSE(search.hasEmbedding());
    EXPECT_FALSE(search.vector(u"tax"_s, true));
    SearchItem item = itemAt(u"/w/tax.pdf"_s);
    EXPECT_FALSE(search.meaning(item));
    EXPECT_FALSE(search.prepared(item)->unit);
    // A stored vector still serves.
    SearchItem stored = itemAt(u"/w/stored.pdf"_s);
    // Its length is 2, so it is scaled to {0, 1}: a stored vector goes through the same scaling as
    // a computed one.
    stored.vector = QList<float>{0, 2};
    EXPECT_EQ(search.prepared(stored)->unit, (QList<float>{0, 1}));
}

TEST(MeaningSearch, RemembersQueryVectorsOnlyWhenAsked)
{
    const auto embedder = std::make_shared<GenerationEmbedder>();
    MeaningSearch search(embedder, utc, [] { return now; });
    EXPECT_EQ(search.vector(u"kept"_s, true), (QList<double>{1, 1}));
    EXPECT_EQ(search.vector(u"passing"_s, false), (QList<double>{1, 1}));
    // From here each fresh vector starts with 2. "kept" still answers {1, 1} because it was asked
    // with true, and "passing" was never stored, so it is computed again.
    embedder->generation = 2;
    EXPECT_EQ(search.vector(u"kept"_s, true), (QList<double>{1, 1}));
    EXPECT_EQ(search.vector(u"passing"_s, false), (QList<double>{2, 1}));
    // meaning gives the vector unscaled; the scaling shows only in prepared.
    EXPECT_EQ(search.meaning(itemAt(u"/w/a.pdf"_s)), (QList<float>{2, 1}));
}

TEST(MeaningSearch, PreparesAnItemAgainOnlyWhenWhatItSaysChanges)
{
    const auto embedder = std::make_shared<GenerationEmbedder>();
    MeaningSearch search(embedder, utc, [] { return now; });
    SearchItem item = itemAt(u"/w/photo.jpg"_s);
    // Fills the cache while the generation is 1, so `first` is {1, 1} scaled. Any preparation
    // after the change to 7 would give another vector.
    search.prepare({item});
    const QList<float> first = *search.prepared(item)->unit;
    embedder->generation = 7;

    SearchItem touched = item;
    // Neither the modification time nor the size feeds the fields or the description, so a change
    // in them must leave the cached preparation in use.
    touched.modified = now.addDays(1);
    touched.size = 99;
    EXPECT_EQ(search.prepared(touched)->unit, first);

    SearchItem relabelled = item;
    relabelled.labels = {u"dog"_s};
    const std::shared_ptr<const MeaningSearch::Prepared> again = search.prepared(relabelled);
    EXPECT_NE(again->unit, first);
    // Index 2 is the "picture" field, where labels go. The words must be renewed along with the
    // vector.
    EXPECT_EQ(again->fields[2].ordered, QStringList{u"dog"_s});

    // Each field that feeds the fields or the description counts.
    const std::function<void(SearchItem &)> changes[] = {
        [](SearchItem &i) { i.summary = u"x"_s; },
        [](SearchItem &i) { i.folder = u"x"_s; },
        [](SearchItem &i) { i.tags = {u"x"_s}; },
        [](SearchItem &i) { i.upcoming = u"x"_s; },
        [](SearchItem &i) { i.text = u"x"_s; },
        [](SearchItem &i) { i.category = FileCategory::photo; },
        [](SearchItem &i) { i.spoken = QList<SpokenPiece>{}; },
    };
    for (int index = 0; index < int(std::size(changes)); ++index) {
        // Each pass starts from the untouched item, so one change alone has to make the signature
        // differ. The last one sets an empty spoken list where there was none, which counts as a
        // change too.
        SearchItem changed = item;
        changes[index](changed);
        EXPECT_FALSE(MeaningSearch::sameSignature(changed, item)) << index;
        // A generation of its own for each pass means a vector left by an earlier one can't be
        // mistaken for this one. For index 3 the expected vector is {13, 1} scaled.
        embedder->generation = 10 + index;
        EXPECT_EQ(search.prepared(changed)->unit, MeaningSearch::unit({float(10 + index), 1})) << index;
    }
    // Equal texts in copies of their own still match.
    SearchItem copied = item;
    copied.text = QString(u"x"_s).repeated(1);
    SearchItem other = item;
    other.text = u"x"_s;
    EXPECT_TRUE(MeaningSearch::sameSignature(copied, other));
}

TEST(MeaningSearch, ManyThreadsMayPrepareAtOnce)
{
    MeaningSearch search(SentenceEmbedder::english(), utc, [] { return now; });
    QList<SearchItem> items;
    for (int index = 0; index < 200; ++index) {
        SearchItem item = itemAt(u"/w/report %1.pdf"_s.arg(index));
        item.text = u"quarterly report number %1"_s.arg(index);
        items.append(item);
    }
    QList<QFuture<void>> running;
    // All four tasks prepare the same 200 items, so they meet on the same cache entries. They hold
    // `search` and `items` by reference, so both must outlive the tasks and the list must not
    // change until they have finished.
    for (int thread = 0; thread < 4; ++thread)
        running.append(QtConcurrent::run([&] { search.prepare(items); }));
    for (QFuture<void> &future : running)
        future.waitForFinished();
    for (const SearchItem &item : items) {
        const std::shared_ptr<const MeaningSearch::Prepared> prepared = search.prepared(item);
        // Whichever thread stored an entry, it must equal what a single call computes now, in its
        // words as well as its vector.
        EXPECT_EQ(prepared->fields, MeaningSearch::fields(item));
        EXPECT_EQ(prepared->unit, MeaningSearch::unit(*search.meaning(item)));
    }
}
