// Search items and hits: equality and hashing over every field, the row form and the older JSON form.
#include "Platform/PropertyList.h"
#include "Search/SearchHit.h"
#include "Search/SearchItem.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

SearchItem fullItem()
{
    // The size is above 4294967295, so a row that kept it in 32 bits would not come back equal,
    // and the modified time carries 250 ms so that a lost fraction of a second shows.
    SearchItem item{
        .id = FileUrl::fromPath(u"/home/me/Bills/2024/Tax return 2024.pdf"_s),
        .summary = u"Tax return"_s,
        .category = FileCategory::taxDocument,
        .date = QDateTime(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC),
        .folder = u"Bills/2024"_s,
        .labels = {u"paper"_s, u"text"_s},
        .faces = 2,
        .largestFace = 0.25,
        .text = u"Income tax 2024"_s,
        .tags = {u"Red"_s},
        .modified = QDateTime(QDate(2024, 2, 1), QTime(8, 30, 15, 250), Qt::UTC),
        .size = 123456789012,
        .upcoming = u"2024-02-15 Tax return"_s,
    };
    item.vector = QList<float>{0.5f, -1.25f, 3.0f};
    item.spoken = QList<SpokenPiece>{{1.5, u"hello"_s}, {4, u"there"_s}};
    return item;
}

// Takes the item by value, so the caller's copy keeps both fields. The result is what a decoded
// row must equal, since the row carries neither of the two.
SearchItem stripped(SearchItem item)
{
    item.vector.reset();
    item.upcoming.clear();
    return item;
}

// Reads the row as a plain property list instead of through searchItemFromRow, so a test sees the
// stored keys and value types themselves. Both results are dereferenced unchecked: the item given
// must be one that encodes.
QVariantMap rowTree(const SearchItem &item)
{
    return plist::decode(*searchItemRow(item))->toMap();
}

} // namespace

TEST(SearchItem, RowRoundTripsAllButVectorAndUpcoming)
{
    const SearchItem item = fullItem();
    const std::optional<QByteArray> row = searchItemRow(item);
    ASSERT_TRUE(row);
    // These eight bytes open a binary property list, so a row written in the XML form would fail
    // here even if it decoded.
    EXPECT_TRUE(row->startsWith("bplist00"));
    const std::optional<SearchItem> back = searchItemFromRow(*row);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stripped(item));
    EXPECT_FALSE(back->vector);
    EXPECT_TRUE(back->upcoming.isEmpty());
}

TEST(SearchItem, RowKeepsTheStoredKindsAndLeavesOutVectorAndUpcoming)
{
    SearchItem item = fullItem();
    // Zero is a whole number and could slip into the tree as an integer; the field must be stored
    // as a double whatever its value.
    item.largestFace = 0;
    const QVariantMap tree = rowTree(item);
    EXPECT_EQ(tree.value(u"largestFace"_s).typeId(), QMetaType::Double);
    EXPECT_EQ(tree.value(u"date"_s).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(tree.value(u"modified"_s).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(tree.value(u"size"_s).typeId(), QMetaType::LongLong);
    EXPECT_EQ(tree.value(u"category"_s).toString(), u"taxDocument"_s);
    EXPECT_FALSE(tree.contains(u"vector"_s));
    EXPECT_FALSE(tree.contains(u"upcoming"_s));
}

TEST(SearchItem, DistantPastAndFarFutureRoundTrip)
{
    // The year 1900 lies before both 1970 and 2001, the year from which property lists count their
    // dates, so it is stored as a negative number of seconds and checks the sign as well as the
    // range.
    for (const QDateTime &date : {SearchItem::distantPast(), QDateTime(QDate(2099, 12, 31), QTime(23, 59), Qt::UTC),
                                  QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)}) {
        SearchItem item = stripped(fullItem());
        item.date = date;
        item.modified = date;
        const auto back = searchItemFromRow(*searchItemRow(item));
        ASSERT_TRUE(back) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(*back, item) << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(SearchItem, OptionalFieldsAbsentOrEmpty)
{
    // An unset optional leaves its key out of the row, and a missing key reads back as unset. No
    // placeholder value stands for it.
    SearchItem item = stripped(fullItem());
    item.category.reset();
    item.spoken.reset();
    QVariantMap tree = rowTree(item);
    EXPECT_FALSE(tree.contains(u"category"_s));
    EXPECT_FALSE(tree.contains(u"spoken"_s));
    auto back = searchItemFromRow(*searchItemRow(item));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->category);
    EXPECT_FALSE(back->spoken);

    // Listened to and silent is not the same as never listened to.
    item.spoken = QList<SpokenPiece>{};
    tree = rowTree(item);
    ASSERT_TRUE(tree.contains(u"spoken"_s));
    EXPECT_TRUE(tree.value(u"spoken"_s).toList().isEmpty());
    back = searchItemFromRow(*searchItemRow(item));
    ASSERT_TRUE(back && back->spoken);
    EXPECT_TRUE(back->spoken->isEmpty());
}

TEST(SearchItem, RowsThatDoNotDecode)
{
    // Each case below starts from this complete tree and alters one key, so a refusal can only
    // come from that key.
    const QVariantMap good = rowTree(stripped(fullItem()));
    struct Case
    {
        const char *what;
        QString key;
        QVariant value; // invalid: the key is removed
    };
    // A missing category is fine, as the test above shows, but a category with an unknown name
    // makes the whole row fail. Values of the wrong kind are refused too and not converted: the
    // text "12" is no size, though it reads as a number.
    const Case cases[] = {
        {"no tags", u"tags"_s, {}},
        {"no id", u"id"_s, {}},
        {"no summary", u"summary"_s, {}},
        {"no date", u"date"_s, {}},
        {"no folder", u"folder"_s, {}},
        {"no labels", u"labels"_s, {}},
        {"no faces", u"faces"_s, {}},
        {"no largestFace", u"largestFace"_s, {}},
        {"no text", u"text"_s, {}},
        {"no modified", u"modified"_s, {}},
        {"no size", u"size"_s, {}},
        {"unknown category", u"category"_s, u"recipe"_s},
        {"date as a number", u"date"_s, 12.5},
        {"size as text", u"size"_s, u"12"_s},
        {"tags as text", u"tags"_s, u"Red"_s},
    };
    for (const Case &bad : cases) {
        QVariantMap tree = good;
        if (bad.value.isValid())
            tree.insert(bad.key, bad.value);
        else
            tree.remove(bad.key);
        EXPECT_FALSE(searchItemFromRow(*plist::encode(tree))) << bad.what;
    }
    EXPECT_FALSE(searchItemFromRow("not a property list"));
    // A well-formed property list whose root is an array holding a good item: the root itself has
    // to be the dictionary.
    EXPECT_FALSE(searchItemFromRow(*plist::encode(QVariantList{good})));

    // Unknown keys are passed over, so a row written with more fields than the reader knows still
    // decodes.
    QVariantMap extra = good;
    extra.insert(u"somethingNew"_s, 1);
    EXPECT_TRUE(searchItemFromRow(*plist::encode(extra)));
}

TEST(SearchItem, JsonFormRoundTrips)
{
    const SearchItem item = stripped(fullItem());
    const QJsonValue encoded = json::Coder<SearchItem>::encode(item);
    // The id is stored as a file URL, with each space in the path written as %20.
    EXPECT_EQ(encoded[u"id"_s].toString(), u"file:///home/me/Bills/2024/Tax%20return%202024.pdf"_s);
    // Dates are plain numbers in this form, while the row keeps them as dates; the two forms
    // cannot be read by the same rule.
    EXPECT_TRUE(encoded[u"date"_s].isDouble());
    EXPECT_EQ(json::Coder<SearchItem>::decode(encoded), item);
    // A missing key throws here, where searchItemFromRow gives back nothing, so callers of the two
    // forms have to handle failure differently.
    QJsonObject lacking = encoded.toObject();
    lacking.remove(u"tags"_s);
    EXPECT_THROW(json::Coder<SearchItem>::decode(lacking), DecodingError);
}

TEST(SearchItem, EqualityAndHashCoverEveryField)
{
    const SearchItem item = fullItem();
    // The two items are built separately and share no list or string made at run time, so the hash
    // has to come from the contents.
    EXPECT_EQ(qHash(item), qHash(fullItem()));
    // Eight copies, each with one change, so a field left out of the comparison or the hash is
    // named by its index. Both a different vector (3.0 becomes 3.5) and no vector must count, and
    // so must one millisecond in the modified time.
    std::vector<SearchItem> changed(8, item);
    changed[0].vector = QList<float>{0.5f, -1.25f, 3.5f};
    changed[1].vector.reset();
    changed[2].upcoming = u"other"_s;
    changed[3].category.reset();
    changed[4].spoken = QList<SpokenPiece>{};
    changed[5].modified = changed[5].modified.addMSecs(1);
    changed[6].labels.append(u"cat"_s);
    changed[7].largestFace = 0.5;
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_NE(changed[i], item) << i;
        // The id stays the same in every copy, which shows that equality looks past it: two states
        // of one file are different items.
        EXPECT_EQ(changed[i].id, item.id) << i;
        // Unequal items may share a hash in principle. The check holds for these fixed values and
        // is there to catch a field that the hash skips.
        EXPECT_NE(qHash(changed[i]), qHash(item)) << i;
    }
}

TEST(SearchItem, NameDropsTheLastExtensionOnly)
{
    // Only the part after the last dot goes, so backup.tar.gz keeps its .tar. The dot that opens
    // .bashrc starts the name and no extension, so nothing is cut.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/Tax return 2024.pdf", "Tax return 2024"},
        {"/a/backup.tar.gz", "backup.tar"},
        {"/a/README", "README"},
        {"/a/.bashrc", ".bashrc"},
    };
    // Only the id is set, so the name has to be worked out from the path alone.
    for (const auto &[path, name] : cases)
        EXPECT_EQ(SearchItem{.id = FileUrl::fromPath(QString::fromUtf8(path))}.name(), QString::fromUtf8(name)) << path;
}

TEST(SearchHit, EqualityCoversEveryField)
{
    const SearchHit hit{.item = fullItem(), .score = 2.5, .reasons = {u"Close in meaning"_s}, .moment = 12.0};
    EXPECT_EQ(hit.id(), fullItem().id);
    EXPECT_EQ(qHash(hit), qHash(SearchHit(hit)));
    std::vector<SearchHit> changed(4, hit);
    changed[0].score = 2.0;
    changed[1].reasons.clear();
    changed[2].moment.reset();
    // The change sits inside the item and leaves its id alone, so the hit must compare and hash
    // the whole item, not just the file it names.
    changed[3].item.vector.reset();
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_NE(changed[i], hit) << i;
        EXPECT_NE(qHash(changed[i]), qHash(hit)) << i;
    }
}
