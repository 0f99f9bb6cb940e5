// The history entry's JSON form and its property-list row form.
#include "Records/HistoryEntry.h"

#include "Platform/PropertyList.h"

#include <QJsonDocument>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Hashes a history entry and converts it to and from JSON and its database row. The JSON object is
// the middle step in both row directions: historyRow() encodes to it before trying the property
// list, and historyEntryFromRow() brings either row form back to it, so one decoder checks the
// fields. A new field belongs in decode(), encode() and the hash together; left out of the first
// two, it would be lost on storage.
template <typename T> size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, 1, *value) : qHashMulti(seed, 0);
}

} // namespace

size_t qHash(const HistoryEntry &entry, size_t seed) noexcept
{
    seed = qHashMulti(seed, entry.id, entry.batch, entry.date, entry.from, entry.to, int(entry.undone));
    // The optional fields mix in a 1 and their value, or just a 0, so an absent size and a size of
    // 0 feed the hash differently.
    seed = hashOptional(entry.tag, seed);
    seed = hashOptional(entry.noted ? std::optional<int>(*entry.noted) : std::nullopt, seed);
    seed = hashOptional(entry.summary, seed);
    seed = hashOptional(entry.category, seed);
    seed = hashOptional(entry.amount, seed);
    seed = hashOptional(entry.fileID, seed);
    seed = hashOptional(entry.device, seed);
    seed = hashOptional(entry.size, seed);
    return hashOptional(entry.madeFolder, seed);
}

namespace json {

HistoryEntry Coder<HistoryEntry>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // Designated initializers must follow the order in which the struct declares its fields. A
    // missing required key throws, so no half-filled entry is returned.
    return HistoryEntry{
        .id = require<QUuid>(object, "id"_L1),
        .batch = require<QUuid>(object, "batch"_L1),
        .date = require<QDateTime>(object, "date"_L1),
        .from = require<FileUrl>(object, "from"_L1),
        .to = require<FileUrl>(object, "to"_L1),
        .undone = require<bool>(object, "undone"_L1),
        .tag = maybe<QString>(object, "tag"_L1),
        .noted = maybe<bool>(object, "noted"_L1),
        .summary = maybe<QString>(object, "summary"_L1),
        .category = maybe<FileCategory>(object, "category"_L1),
        .amount = maybe<QString>(object, "amount"_L1),
        .fileID = maybe<quint64>(object, "fileID"_L1),
        .device = maybe<int>(object, "device"_L1),
        .size = maybe<qint64>(object, "size"_L1),
        .madeFolder = maybe<FileUrl>(object, "madeFolder"_L1),
    };
}

QJsonValue Coder<HistoryEntry>::encode(const HistoryEntry &entry)
{
    QJsonObject object;
    put(object, "id"_L1, entry.id);
    put(object, "batch"_L1, entry.batch);
    put(object, "date"_L1, entry.date);
    put(object, "from"_L1, entry.from);
    put(object, "to"_L1, entry.to);
    put(object, "undone"_L1, entry.undone);
    put(object, "tag"_L1, entry.tag);
    put(object, "noted"_L1, entry.noted);
    put(object, "summary"_L1, entry.summary);
    put(object, "category"_L1, entry.category);
    put(object, "amount"_L1, entry.amount);
    put(object, "fileID"_L1, entry.fileID);
    put(object, "device"_L1, entry.device);
    put(object, "size"_L1, entry.size);
    put(object, "madeFolder"_L1, entry.madeFolder);
    return object;
}

} // namespace json

QByteArray historyRow(const HistoryEntry &entry)
{
    const QJsonObject object = json::Coder<HistoryEntry>::encode(entry).toObject();
    // A value without a property-list form (text holding U+0000, a fileID past the signed 64-bit integers of the
    // property-list layer) keeps the row in its JSON form.
    if (!entry.fileID || *entry.fileID <= quint64(std::numeric_limits<qint64>::max())) {
        // A fileID of 9223372036854775807 still gets here; one more goes straight to JSON. An
        // empty result falls through to the JSON return below.
        if (const auto row = plist::encode(plist::fromJsonRecord(object, {u"date"_s})))
            return *row;
    }
    return json::compactText(object);
}

HistoryEntry historyEntryFromRow(const QByteArray &row)
{
    // JSON text of an object starts with a brace, so this prefix tells the forms apart. Once it
    // matches, a damaged list throws and is not tried as JSON.
    if (row.startsWith("bplist")) {
        const std::optional<QVariant> tree = plist::decode(row);
        if (!tree || tree->typeId() != QMetaType::QVariantMap)
            throw DecodingError("not a property-list dictionary");
        return json::Coder<HistoryEntry>::decode(plist::toJsonRecord(tree->toMap()));
    }
    QJsonParseError error;
    const QJsonDocument document = json::parse(row, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError("neither a property list nor JSON");
    // If the top level is an array, object() returns an empty object, and decoding then throws at
    // the first required key.
    return json::Coder<HistoryEntry>::decode(document.object());
}

} // namespace pellam
