// Binary property lists on libplist, with the date objects written and read by our own code.
#include "Platform/PropertyList.h"

#include "Foundation/JsonCoding.h"
#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QJsonArray>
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

// The trailer of a binary property list, checked against the size of the bytes.
struct Layout
{
    qsizetype offsetWidth = 0;
    qsizetype refWidth = 0;
    quint64 count = 0;
    quint64 root = 0;
    qsizetype table = 0; // where the offset table starts; the objects lie between the header and it

    // Where object `index` starts; nothing when the offset table points outside the objects.
    std::optional<qsizetype> objectAt(QByteArrayView bytes, quint64 index) const
    {
        const quint64 offset = bigEndian(bytes, table + qsizetype(index) * offsetWidth, offsetWidth);
        if (offset < quint64(headerSize) || offset >= quint64(table))
            return std::nullopt;
        return qsizetype(offset);
    }
};

std::optional<Layout> layout(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < headerSize + trailerSize || !bytes.startsWith("bplist00"))
        return std::nullopt;
    const qsizetype trailer = size - trailerSize;
    Layout found;
    found.offsetWidth = quint8(bytes[trailer + 6]);
    found.refWidth = quint8(bytes[trailer + 7]);
    found.count = bigEndian(bytes, trailer + 8, 8);
    found.root = bigEndian(bytes, trailer + 16, 8);
    const quint64 table = bigEndian(bytes, trailer + 24, 8);
    if (found.offsetWidth < 1 || found.offsetWidth > 8 || found.refWidth < 1 || found.refWidth > 8 || found.count < 1 ||
        found.count > quint64(size) || found.root >= found.count || table < quint64(headerSize) ||
        table > quint64(trailer) || table + found.count * quint64(found.offsetWidth) > quint64(trailer))
        return std::nullopt;
    found.table = qsizetype(table);
    return found;
}

// Where the date objects start, each once; nothing when the offset table doesn't hold together.
std::optional<std::vector<qsizetype>> dateObjects(QByteArrayView bytes, const Layout &layout)
{
    std::vector<qsizetype> dates;
    for (quint64 index = 0; index < layout.count; ++index) {
        const auto offset = layout.objectAt(bytes, index);
        if (!offset)
            return std::nullopt;
        if (bytes[*offset] == dateMarker) {
            if (*offset + 9 > layout.table)
                return std::nullopt;
            dates.push_back(*offset);
        }
    }
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

// The check before libplist parses bytes from outside. libplist 2.2 parses containers recursively (a deep nesting
// overflows the stack), compares each container with every one above it (quadratic in the depth), and builds an
// object once per reference to it (a few hundred bytes can stand for billions of nodes or gigabytes of copies).
// So the tree is walked here first without recursion, and the bytes are refused when containers nest deeper than
// deepestNesting, a container holds itself, a container or string runs past the objects, a reference points past
// them, or the tree it stands for is out of proportion to the bytes. Our own files share only equal leaves (keys,
// small numbers), far below these bounds.
class ShapeCheck
{
public:
    ShapeCheck(QByteArrayView bytes, const Layout &layout)
        : m_bytes(bytes), m_layout(layout), m_onPath(size_t(layout.count), false),
          m_mostNodes(std::clamp(layout.count * nodesPerObject, fewestNodesAllowed, mostNodes)),
          m_mostPayload(std::max(fewestPayloadAllowed, quint64(bytes.size()) * payloadPerByte))
    {}

    bool passes()
    {
        if (!visit(m_layout.root))
            return false;
        while (!m_path.empty()) {
            Container &innermost = m_path.back();
            if (innermost.next == innermost.refs) {
                m_onPath[size_t(innermost.object)] = false;
                m_path.pop_back();
                continue;
            }
            const quint64 child =
                bigEndian(m_bytes, innermost.start + qsizetype(innermost.next) * m_layout.refWidth, m_layout.refWidth);
            ++innermost.next;
            if (!visit(child))
                return false;
        }
        return true;
    }

private:
    static constexpr quint64 nodesPerObject = 64;
    static constexpr quint64 fewestNodesAllowed = 1 << 20;
    static constexpr quint64 mostNodes = 1 << 24;
    static constexpr quint64 payloadPerByte = 4;
    static constexpr quint64 fewestPayloadAllowed = 64 << 20;

    struct Container
    {
        quint64 object = 0;
        qsizetype start = 0; // of its references
        quint64 refs = 0;
        quint64 next = 0;
    };

    // The length an object's marker gives (in its low four bits, or as the integer after it when they are all set),
    // with where its contents start; nothing when it runs past the objects.
    std::optional<std::pair<quint64, qsizetype>> length(qsizetype at) const
    {
        const quint8 small = quint8(m_bytes[at]) & 0x0f;
        if (small != 0x0f)
            return std::pair{quint64(small), at + 1};
        if (at + 1 >= m_layout.table)
            return std::nullopt;
        const quint8 integer = quint8(m_bytes[at + 1]);
        if ((integer & 0xf0) != 0x10 || (integer & 0x0f) > 3)
            return std::nullopt;
        const qsizetype width = qsizetype(1) << (integer & 0x0f);
        if (at + 2 + width > m_layout.table)
            return std::nullopt;
        return std::pair{bigEndian(m_bytes, at + 2, width), at + 2 + width};
    }

    bool visit(quint64 index)
    {
        if (index >= m_layout.count || ++m_nodes > m_mostNodes)
            return false;
        const auto at = m_layout.objectAt(m_bytes, index);
        if (!at)
            return false;
        const quint8 kind = quint8(m_bytes[*at]) >> 4;
        const quint64 unit = kind == 0x6 ? 2 : 1; // UTF-16 strings count code units
        switch (kind) {
        case 0x4:
        case 0x5:
        case 0x6: {
            const auto contents = length(*at);
            if (!contents || contents->first > quint64(m_layout.table))
                return false;
            const quint64 size = contents->first * unit;
            m_payload += size;
            return quint64(contents->second) + size <= quint64(m_layout.table) && m_payload <= m_mostPayload;
        }
        case 0xA:
        case 0xC:
        case 0xD: {
            const auto contents = length(*at);
            if (!contents || contents->first > quint64(m_layout.table))
                return false;
            const quint64 refs = contents->first * (kind == 0xD ? 2 : 1);
            if (quint64(contents->second) + refs * quint64(m_layout.refWidth) > quint64(m_layout.table) ||
                m_onPath[size_t(index)] || m_path.size() >= size_t(deepestNesting))
                return false;
            m_onPath[size_t(index)] = true;
            m_path.push_back({index, contents->second, refs, 0});
            return true;
        }
        default:
            return true; // libplist checks the bounds of the other objects itself
        }
    }

    QByteArrayView m_bytes;
    const Layout m_layout;
    std::vector<bool> m_onPath; // by object index: a container on the path from the root
    std::vector<Container> m_path;
    quint64 m_nodes = 0;
    quint64 m_payload = 0;
    const quint64 m_mostNodes;
    const quint64 m_mostPayload;
};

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

    // Through an iterator: a parsed array has no index, so getting item k walks k items.
    std::optional<QVariant> array(plist_t node) const
    {
        QVariantList list;
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        const Malloced<void> ownedIterator(iterator);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, iterator, &item);
            if (!item)
                return list;
            auto decoded = value(item);
            if (!decoded)
                return std::nullopt;
            list.append(std::move(*decoded));
        }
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

// libplist parses XML property lists recursively too: a hostile nesting would end the program.
bool nestsTooDeeply(QByteArrayView xml)
{
    int depth = 0;
    qsizetype close = -2; // the first ">" after the tag looked at; -1 once none is left
    for (qsizetype at = xml.indexOf('<'); at >= 0; at = xml.indexOf('<', at + 1)) {
        const QByteArrayView tag = xml.sliced(at + 1, std::min<qsizetype>(7, xml.size() - at - 1));
        if (tag.startsWith("array") || tag.startsWith("dict")) {
            if (close != -1 && close < at)
                close = xml.indexOf('>', at);
            if (close > 0 && xml.at(close - 1) == '/')
                continue;
            if (++depth > deepestNesting)
                return true;
        } else if (tag.startsWith("/array") || tag.startsWith("/dict")) {
            --depth;
        }
    }
    return false;
}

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

    const auto shape = layout(bytes);
    const auto dates = shape ? dateObjects(bytes, *shape) : std::nullopt;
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
    const auto shape = layout(bytes);
    if (!shape || !ShapeCheck(bytes, *shape).passes())
        return std::nullopt;
    const auto dates = dateObjects(bytes, *shape);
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

std::optional<QVariant> decodeXml(QByteArrayView xml)
{
    if (xml.size() > qsizetype(std::numeric_limits<uint32_t>::max()) || !xml.trimmed().startsWith("<") ||
        nestsTooDeeply(xml))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &parsed);
    if (!parsed)
        return std::nullopt;
    const Node root(parsed);
    char *binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(parsed, &binary, &length);
    if (!binary)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&plist_to_bin_free)> binaryOwner(binary, &plist_to_bin_free);
    return decode(QByteArrayView(binary, length));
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
    try {
        FileWriting::writeAtomically(FileUrl::fromPath(path), *bytes);
        return true;
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "Property list" << path << "not written:" << error.what();
        return false;
    }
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
