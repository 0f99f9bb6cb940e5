// The history entry's JSON form and its property-list row form.
#include "HistoryEntry.h"

#include <QJsonDocument>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The leading 1 or 0 keeps an absent value apart from a present one whose own value is 0.
template <typename T> size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, 1, *value) : qHashMulti(seed, 0);
}

// Freeing a node frees its children too, so this is for root nodes; a node inside a dictionary
// goes with its root.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

constexpr auto dateKey = "date"_L1;

// libplist's date API takes 32-bit seconds since 2001 and answers a positive fraction even for earlier dates, so
// only dates from 2001 up to that limit survive it exactly.
bool plistCanHoldDate(double seconds)
{
    // The upper bound is strict because plistValue rounds to milliseconds: a value just below the
    // limit can round up to it and still fits 32 bits.
    return seconds >= 0 && seconds < double(std::numeric_limits<int32_t>::max());
}

// The JSON type picks the node type, and just the date key turns a number into a date. Other
// numbers must be whole, because toInteger() answers 0 for a fraction. The new node has no owner
// until the caller puts it in a dictionary.
plist_t plistValue(QLatin1StringView key, const QJsonValue &value)
{
    if (value.isBool())
        return plist_new_bool(value.toBool());
    if (value.isString())
        return plist_new_string(value.toString().toUtf8().constData());
    if (key == dateKey) {
        // Rounding to whole milliseconds comes before the split, so a binary fraction just under
        // its value isn't cut off: 700000000.123 becomes 700000000123 ms, then 700000000 s and
        // 123000 µs.
        const qint64 milliseconds = std::llround(value.toDouble() * 1000.0);
        return plist_new_date(int32_t(milliseconds / 1000), int32_t(milliseconds % 1000) * 1000);
    }
    // Signed values travel as their two's complement, as the binary format keeps 8-byte integers signed.
    return plist_new_uint(quint64(value.toInteger()));
}

// The reverse of plistValue. A node kind it never writes gives Undefined, which objectFromPlist
// leaves out, so the decoder sees that key as missing.
QJsonValue jsonValue(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return bool(flag);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        // The text still belongs to the node; fromUtf8 copies it before the tree is freed.
        const char *text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, qsizetype(length));
    }
    case PLIST_UINT: {
        uint64_t integer = 0;
        plist_get_uint_val(node, &integer);
        // The cast restores the sign: -1 was stored as the largest unsigned value and reads back
        // as -1.
        return qint64(integer);
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Rounding to the millisecond makes the round trip exact: a fraction that comes back as
        // 122999 µs still gives .123.
        return double(std::llround(double(seconds) * 1000.0 + double(microseconds) / 1000.0)) / 1000.0;
    }
    default:
        return QJsonValue::Undefined;
    }
}

QJsonObject objectFromPlist(const QByteArray &row)
{
    plist_t root = nullptr;
    plist_from_bin(row.constData(), uint32_t(row.size()), &root);
    // Owned before the check, so that the throw below frees a root that is no dictionary.
    const Plist owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        throw DecodingError("not a property-list dictionary");
    QJsonObject object;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    const std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    for (;;) {
        char *key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(root, iterator, &key, &node);
        // A null key marks the end of the dictionary.
        if (!key)
            break;
        // The key is a copy that the caller frees, while the node stays the property of the root.
        const std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        if (const QJsonValue value = jsonValue(node); !value.isUndefined())
            object.insert(QString::fromUtf8(key), value);
    }
    return object;
}

} // namespace

// Each result seeds the next, so equal values in different fields give different hashes. Whatever
// is hashed here must also count in the entry's equality, or equal entries could land in different
// buckets.
size_t qHash(const HistoryEntry &entry, size_t seed) noexcept
{
    seed = qHashMulti(seed, entry.id, entry.batch, entry.date, entry.from, entry.to, int(entry.undone));
    seed = hashOptional(entry.tag, seed);
    seed = hashOptional(entry.noted ? std::optional<int>(*entry.noted) : std::nullopt, seed);
    seed = hashOptional(entry.summary, seed);
    seed = hashOptional(entry.category, seed);
    seed = hashOptional(entry.amount, seed);
    seed = hashOptional(entry.fileID, seed);
    seed = hashOptional(entry.device, seed);
    return hashOptional(entry.size, seed);
}

namespace json {

// Both row forms and the JSON file's entries share these keys. A key added later has to go through
// maybe, because rows already stored don't carry it.
HistoryEntry Coder<HistoryEntry>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    return HistoryEntry{
        .id = require<QUuid>(object, "id"_L1),
        .batch = require<QUuid>(object, "batch"_L1),
        .date = require<QDateTime>(object, dateKey),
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
    };
}

// The keys must match those of decode. The date has to stay a number of seconds since 2001, as
// historyRow reads it to choose the row's form.
QJsonValue Coder<HistoryEntry>::encode(const HistoryEntry &entry)
{
    QJsonObject object;
    put(object, "id"_L1, entry.id);
    put(object, "batch"_L1, entry.batch);
    put(object, dateKey, entry.date);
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
    return object;
}

} // namespace json

// Going through the JSON object gives both forms the same keys. Noon UTC on 31 December 2000 is
// -43200 seconds, so that entry becomes JSON text; one from 2024 becomes a binary property list.
QByteArray historyRow(const HistoryEntry &entry)
{
    const QJsonObject object = json::Coder<HistoryEntry>::encode(entry).toObject();
    if (!plistCanHoldDate(object.value(dateKey).toDouble()))
        return json::compactText(object);
    const Plist root(plist_new_dict());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        // The dictionary takes over the value node and copies the key, so neither needs freeing
        // here.
        plist_dict_set_item(root.get(), key.constData(), plistValue(QLatin1StringView(key), it.value()));
    }
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    // The buffer is libplist's own and goes back through its own function, after QByteArray has
    // copied it.
    const std::unique_ptr<char, decltype(&plist_to_bin_free)> owner(bytes, &plist_to_bin_free);
    return QByteArray(bytes, qsizetype(length));
}

// The form is told from the first bytes: binary property lists start with "bplist", a JSON object
// with a brace. Undecodable rows throw DecodingError.
HistoryEntry historyEntryFromRow(const QByteArray &row)
{
    if (row.startsWith("bplist"))
        return json::Coder<HistoryEntry>::decode(objectFromPlist(row));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(row, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError("neither a property list nor JSON");
    // A top-level array parses without error, but object() is then empty and the decoder finds no
    // keys.
    return json::Coder<HistoryEntry>::decode(document.object());
}

} // namespace pellam
