// Binary property lists on libplist, with the date objects written and read by our own code.
#include "PropertyList.h"

#include "JsonCoding.h"

#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

#include <plist/plist.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace pellam::plist {
namespace {

// Dates, and why they are patched.
//
// libplist 2.2 holds a date as 32-bit seconds since 2001 in its interface (about 1933 to 2069), while the file
// holds a big-endian double after the marker byte 0x33. So libplist only ever sees stand-ins:
// 1. Encoding gives every distinct date an index k and hands libplist the date k seconds; after libplist wrote the
//    file, each date object (found through the offset table) gets its true seconds in place of k.
// 2. Decoding copies the bytes, takes each date object's true seconds into a list and writes its index k there;
//    libplist then reads dates k, which are looked up in the list.
// A date object is 9 bytes either way, so nothing else in the file moves.

constexpr char dateMarker = 0x33;
constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;

struct NodeFree
{
    void operator()(void *node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

struct MallocFree
{
    void operator()(void *memory) const { std::free(memory); }
};
template <typename T> using Malloced = std::unique_ptr<T, MallocFree>;

quint64 bigEndian(QByteArrayView bytes, qsizetype at, qsizetype width)
{
    quint64 value = 0;
    for (qsizetype index = 0; index < width; ++index)
        value = value << 8 | quint8(bytes[at + index]);
    return value;
}

double dateSeconds(QByteArrayView bytes, qsizetype at)
{
    return std::bit_cast<double>(bigEndian(bytes, at + 1, 8));
}

void putDateSeconds(QByteArray &bytes, qsizetype at, double seconds)
{
    quint64 bits = std::bit_cast<quint64>(seconds);
    for (qsizetype index = 8; index >= 1; --index, bits >>= 8)
        bytes[at + index] = char(bits & 0xff);
}

// Where the date objects of a binary property list start, each once; nothing when the header, trailer or offset
// table doesn't hold together.
std::optional<std::vector<qsizetype>> dateObjects(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < headerSize + trailerSize || !bytes.startsWith("bplist00"))
        return std::nullopt;
    const qsizetype trailer = size - trailerSize;
    const qsizetype offsetWidth = quint8(bytes[trailer + 6]);
    const quint64 count = bigEndian(bytes, trailer + 8, 8);
    const quint64 table = bigEndian(bytes, trailer + 24, 8);
    if (offsetWidth < 1 || offsetWidth > 8 || count > quint64(size) || table < quint64(headerSize) ||
        table > quint64(trailer) || table + count * quint64(offsetWidth) > quint64(trailer))
        return std::nullopt;
    std::vector<qsizetype> dates;
    for (quint64 index = 0; index < count; ++index) {
        const quint64 offset = bigEndian(bytes, qsizetype(table + index * offsetWidth), offsetWidth);
        if (offset < quint64(headerSize) || offset >= table)
            return std::nullopt;
        if (bytes[qsizetype(offset)] == dateMarker) {
            if (offset + 9 > table)
                return std::nullopt;
            dates.push_back(qsizetype(offset));
        }
    }
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

// Encoding: the tree to libplist nodes, with dates as stand-in indexes into `dates`.
class Encoder
{
public:
    Node node(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return dictionary(value.toMap());
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return array(value.toList());
        case QMetaType::QString:
            return string(value.toString());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            return Node(plist_new_uint(quint64(value.toLongLong())));
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::UShort:
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return nullptr;
            return Node(plist_new_uint(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return Node(plist_new_real(value.toDouble()));
        case QMetaType::Bool:
            return Node(plist_new_bool(value.toBool() ? 1 : 0));
        case QMetaType::QDateTime:
            return date(value.toDateTime());
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            return Node(plist_new_data(data.constData(), quint64(data.size())));
        }
        default:
            return nullptr;
        }
    }

    // The true seconds of stand-in k.
    const std::vector<double> &dates() const { return m_dates; }

private:
    Node dictionary(const QVariantMap &map)
    {
        Node dictionary(plist_new_dict());
        for (auto item = map.cbegin(); item != map.cend(); ++item) {
            Node value = node(item.value());
            if (!value || item.key().contains(QChar(0)))
                return nullptr;
            plist_dict_set_item(dictionary.get(), item.key().toUtf8().constData(), value.release());
        }
        return dictionary;
    }

    Node array(const QVariantList &list)
    {
        Node array(plist_new_array());
        for (const QVariant &element : list) {
            Node value = node(element);
            if (!value)
                return nullptr;
            plist_array_append_item(array.get(), value.release());
        }
        return array;
    }

    static Node string(const QString &text)
    {
        if (text.contains(QChar(0)))
            return nullptr;
        return Node(plist_new_string(text.toUtf8().constData()));
    }

    Node date(const QDateTime &date)
    {
        if (!date.isValid())
            return nullptr;
        const double seconds = json::referenceSeconds(date);
        const auto [known, added] = m_indexes.try_emplace(seconds, int32_t(m_dates.size()));
        if (added)
            m_dates.push_back(seconds);
        return Node(plist_new_date(known->second, 0));
    }

    std::map<double, int32_t> m_indexes;
    std::vector<double> m_dates;
};

// Decoding: libplist nodes to the tree, stand-in dates looked up in the true seconds taken out of the file.
class Decoder
{
public:
    explicit Decoder(std::vector<double> dates) : m_dates(std::move(dates)) {}

    std::optional<QVariant> value(plist_t node) const
    {
        switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return dictionary(node);
        case PLIST_ARRAY:
            return array(node);
        case PLIST_STRING: {
            char *text = nullptr;
            plist_get_string_val(node, &text);
            const Malloced<char> owned(text);
            return QString::fromUtf8(text);
        }
        case PLIST_UINT: {
            uint64_t integer = 0;
            plist_get_uint_val(node, &integer);
            return QVariant(qint64(integer));
        }
        case PLIST_REAL: {
            double real = 0;
            plist_get_real_val(node, &real);
            return QVariant(real);
        }
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return QVariant(flag != 0);
        }
        case PLIST_DATE:
            return date(node);
        case PLIST_DATA: {
            char *data = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &data, &length);
            const Malloced<char> owned(data);
            return QVariant(QByteArray(data, qsizetype(length)));
        }
        default:
            return std::nullopt;
        }
    }

private:
    std::optional<QVariant> dictionary(plist_t node) const
    {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        const Malloced<void> ownedIterator(iterator);
        for (;;) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            const Malloced<char> ownedKey(key);
            if (!item)
                return map;
            auto decoded = value(item);
            if (!decoded || !key)
                return std::nullopt;
            map.insert(QString::fromUtf8(key), std::move(*decoded));
        }
    }

    std::optional<QVariant> array(plist_t node) const
    {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t index = 0; index < count; ++index) {
            auto decoded = value(plist_array_get_item(node, index));
            if (!decoded)
                return std::nullopt;
            list.append(std::move(*decoded));
        }
        return list;
    }

    std::optional<QVariant> date(plist_t node) const
    {
        int32_t index = -1;
        int32_t micros = 0;
        plist_get_date_val(node, &index, &micros);
        if (index < 0 || size_t(index) >= m_dates.size() || micros != 0 || !std::isfinite(m_dates[size_t(index)]))
            return std::nullopt;
        const QDateTime date = json::dateFromReference(m_dates[size_t(index)]);
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date);
    }

    std::vector<double> m_dates;
};

QVariant fromJson(const QJsonValue &value, bool isDate, const QSet<QString> &dateKeys)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto item = object.begin(); item != object.end(); ++item)
            map.insert(item.key(), fromJson(item.value(), dateKeys.contains(item.key()), dateKeys));
        return map;
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &element : value.toArray())
            list.append(fromJson(element, isDate, dateKeys));
        return list;
    }
    case QJsonValue::Double:
        if (isDate)
            return json::dateFromReference(value.toDouble());
        return value.toVariant();
    default:
        return value.toVariant();
    }
}

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return toJsonRecord(value.toMap());
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QDateTime:
        return json::referenceSeconds(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return QJsonValue::fromVariant(value);
    }
}

} // namespace

std::optional<QByteArray> encode(const QVariant &tree)
{
    Encoder encoder;
    const Node root = encoder.node(tree);
    if (!root)
        return std::nullopt;
    char *written = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &written, &length);
    if (!written)
        return std::nullopt;
    QByteArray bytes(written, qsizetype(length));
    plist_to_bin_free(written);

    const auto dates = dateObjects(bytes);
    if (!dates)
        return std::nullopt;
    for (const qsizetype at : *dates) {
        const double standIn = dateSeconds(bytes, at);
        if (standIn < 0 || standIn >= double(encoder.dates().size()))
            return std::nullopt;
        putDateSeconds(bytes, at, encoder.dates()[size_t(standIn)]);
    }
    return bytes;
}

std::optional<QVariant> decode(QByteArrayView bytes)
{
    if (bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    const auto dates = dateObjects(bytes);
    if (!dates)
        return std::nullopt;
    QByteArray standIns = bytes.toByteArray();
    std::vector<double> seconds;
    seconds.reserve(dates->size());
    for (const qsizetype at : *dates) {
        seconds.push_back(dateSeconds(bytes, at));
        putDateSeconds(standIns, at, double(seconds.size() - 1));
    }
    plist_t parsed = nullptr;
    plist_from_bin(standIns.constData(), uint32_t(standIns.size()), &parsed);
    if (!parsed)
        return std::nullopt;
    const Node root(parsed);
    return Decoder(std::move(seconds)).value(root.get());
}

std::optional<QVariant> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool write(const QString &path, const QVariant &tree)
{
    const auto bytes = encode(tree);
    if (!bytes)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return false;
    return file.commit();
}

QVariantMap fromJsonRecord(const QJsonObject &record, const QSet<QString> &dateKeys)
{
    return fromJson(record, false, dateKeys).toMap();
}

QJsonObject toJsonRecord(const QVariantMap &dictionary)
{
    QJsonObject object;
    for (auto item = dictionary.cbegin(); item != dictionary.cend(); ++item)
        object.insert(item.key(), toJson(item.value()));
    return object;
}

} // namespace pellam::plist
