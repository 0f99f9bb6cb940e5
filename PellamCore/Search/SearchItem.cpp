// The search item's hashing and its two stored forms.
#include "Search/SearchItem.h"

#include "Platform/PropertyList.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Folds a search item into one hash and carries it to and from JSON and a binary property list.
// The row form is built on the JSON one: searchItemRow encodes a JSON record and has its two date
// fields made into property-list dates, and searchItemFromRow checks those dates, then hands the
// record back to the JSON decoder. A field added to both encode and decode therefore reaches the
// row too. The JSON decoder reports bad input by throwing, the row functions by returning nullopt.
template <typename T, typename Hash> size_t hashOptionalWith(const std::optional<T> &value, size_t seed, Hash hash)
{
    // The 1 or 0 goes in before the value, so an absent list and an empty one feed the hash
    // differently.
    return value ? hash(*value, qHashMulti(seed, 1)) : qHashMulti(seed, 0);
}

size_t hashSpoken(const QList<SpokenPiece> &pieces, size_t seed)
{
    seed = qHashMulti(seed, pieces.size());
    for (const SpokenPiece &piece : pieces)
        seed = qHashMulti(seed, piece.start, piece.text);
    return seed;
}

// Both keys must match the coder's literals: searchItemFromRow refuses a row that lacks either
// one.
const QString dateKey = u"date"_s;
const QString modifiedKey = u"modified"_s;

} // namespace

QDateTime SearchItem::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// Each step's result seeds the next. Equal items must hash alike: leaving a field out only adds
// collisions, but mixing in something operator== ignores would break QSet and QHash lookups.
size_t qHash(const SearchItem &item, size_t seed) noexcept
{
    seed = qHashMulti(seed, item.id, item.summary);
    seed = hashOptionalWith(item.category, seed,
                            [](FileCategory category, size_t s) { return qHash(category.rawValue(), s); });
    seed = qHashMulti(seed, item.date, item.folder, item.labels, item.faces, item.largestFace, item.text, item.tags,
                      item.modified, item.size);
    seed = hashOptionalWith(item.vector, seed, [](const QList<float> &vector, size_t s) {
        return qHashRange(vector.cbegin(), vector.cend(), s);
    });
    seed = hashOptionalWith(item.spoken, seed, hashSpoken);
    return qHash(item.upcoming, seed);
}

namespace json {

SearchItem Coder<SearchItem>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // Fields are read in this order, so the first bad key throws and the later ones are not looked
    // at.
    SearchItem item{
        .id = require<FileUrl>(object, "id"_L1),
        .summary = require<QString>(object, "summary"_L1),
        .category = maybe<FileCategory>(object, "category"_L1),
        .date = require<QDateTime>(object, "date"_L1),
        .folder = require<QString>(object, "folder"_L1),
        .labels = require<QList<QString>>(object, "labels"_L1),
        .faces = require<int>(object, "faces"_L1),
        .largestFace = require<double>(object, "largestFace"_L1),
        .text = require<QString>(object, "text"_L1),
        .tags = require<QList<QString>>(object, "tags"_L1),
        .modified = require<QDateTime>(object, "modified"_L1),
        .size = require<qint64>(object, "size"_L1),
    };
    item.spoken = maybe<QList<SpokenPiece>>(object, "spoken"_L1);
    return item;
}

QJsonValue Coder<SearchItem>::encode(const SearchItem &item)
{
    QJsonObject object;
    put(object, "id"_L1, item.id);
    put(object, "summary"_L1, item.summary);
    put(object, "category"_L1, item.category);
    put(object, "date"_L1, item.date);
    put(object, "folder"_L1, item.folder);
    put(object, "labels"_L1, QList<QString>(item.labels));
    put(object, "faces"_L1, item.faces);
    put(object, "largestFace"_L1, item.largestFace);
    put(object, "text"_L1, item.text);
    put(object, "tags"_L1, QList<QString>(item.tags));
    put(object, "modified"_L1, item.modified);
    put(object, "size"_L1, item.size);
    put(object, "spoken"_L1, item.spoken);
    return object;
}

} // namespace json

std::optional<QByteArray> searchItemRow(const SearchItem &item)
{
    // In the JSON record these two fields are seconds; naming them here is what makes them dates
    // in the tree.
    QVariantMap tree = plist::fromJsonRecord(json::Coder<SearchItem>::encode(item).toObject(), {dateKey, modifiedKey});
    // A whole number would otherwise be written as an integer; the share is a real.
    tree.insert(u"largestFace"_s, item.largestFace);
    return plist::encode(tree);
}

std::optional<SearchItem> searchItemFromRow(const QByteArray &row)
{
    const std::optional<QVariant> tree = plist::decode(row);
    if (!tree || tree->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = tree->toMap();
    // The JSON decoder would take seconds for a date; the row must hold property-list dates.
    if (!plist::typed(map, dateKey, QMetaType::QDateTime) || !plist::typed(map, modifiedKey, QMetaType::QDateTime))
        return std::nullopt;
    try {
        // A missing key or an unknown category arrives here as DecodingError; other exceptions
        // pass through.
        return json::Coder<SearchItem>::decode(plist::toJsonRecord(map));
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

} // namespace pellam
