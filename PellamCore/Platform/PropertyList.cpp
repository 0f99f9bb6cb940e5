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

using namespace Qt::Literals::StringLiterals;

namespace pellam::plist {
namespace {

// Dates, and why they are patched.
//
// libplist 2.2 holds a date as 32-bit seconds since 2001 in its interface (about 1933 to 2069), while the file
// holds a big-endian double after the marker byte 0x33. So libplist only ever sees stand-ins:
// 1. Encoding gives every distinct date an index k and hands libplist the date k seconds; after libplist wrote the
//    file, each date object (found by the shape check below) gets its true seconds in place of k.
// 2. Decoding copies the bytes, takes each date object's true seconds into a list and writes its index k there;
//    libplist then reads dates k, which are looked up in the list.
// A date object is 9 bytes either way, so nothing else in the file moves. Only the date objects of the tree are
// patched, and only once the check has found that no other object shares their bytes.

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

// The check before libplist parses bytes from outside. libplist 2.2 parses containers recursively (a deep nesting
// overflows the stack), compares each container with every one above it (quadratic in the depth), builds an object
// once per reference to it (a few hundred bytes can stand for billions of nodes or gigabytes of copies), and ends
// the whole process when it hands out text holding U+0000. So the tree is walked here first without recursion, and
// the bytes are refused when containers nest deeper than deepestNesting, a container holds itself, an object runs
// past the objects or shares bytes with another, a reference points past them, text holds U+0000, or the tree they
// stand for is out of proportion to the bytes. Our own files share only equal leaves (keys, small numbers), far below
// these bounds. The walk also finds the date objects, the only ones the date patching may touch.
class ShapeCheck
{
public:
    ShapeCheck(QByteArrayView bytes, const Layout &layout)
        : m_bytes(bytes), m_layout(layout), m_onPath(size_t(layout.count), false), m_seen(size_t(layout.count), false),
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
        return objectsLieApart();
    }

    // Where the date objects of the tree start, each once; complete once passes() said yes.
    const std::vector<qsizetype> &dates() const { return m_dates; }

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

    // Where one object's bytes lie, with its references when it is a container and its text or data size.
    struct Extent
    {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype contents = 0;
        quint64 refs = 0;
        quint64 payload = 0;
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

    // The bytes of the object at `at`; nothing when they run past the objects or it is of a kind libplist can't read.
    std::optional<Extent> extent(qsizetype at) const
    {
        const quint8 marker = quint8(m_bytes[at]);
        const quint8 small = marker & 0x0f;
        Extent found{at, at + 1, at + 1, 0, 0};
        switch (marker >> 4) {
        case 0x0: // null, booleans, fill
            break;
        case 0x1: // integers and reals of 2^small bytes
        case 0x2:
            if (small > 4)
                return std::nullopt;
            found.end += qsizetype(1) << small;
            break;
        case 0x3:
            if (marker != quint8(dateMarker))
                return std::nullopt;
            found.end += 8;
            break;
        case 0x8: // UIDs of small + 1 bytes
            found.end += small + 1;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
        case 0xA:
        case 0xC:
        case 0xD: {
            const auto contents = length(at);
            if (!contents || contents->first > quint64(m_layout.table))
                return std::nullopt;
            found.contents = contents->second;
            if (marker >> 4 >= 0xA) {
                found.refs = contents->first * (marker >> 4 == 0xD ? 2 : 1);
                found.end = qsizetype(quint64(found.contents) + found.refs * quint64(m_layout.refWidth));
            } else {
                found.payload = contents->first * (marker >> 4 == 0x6 ? 2 : 1); // UTF-16 counts code units
                found.end = qsizetype(quint64(found.contents) + found.payload);
            }
            break;
        }
        default:
            return std::nullopt;
        }
        if (found.end > m_layout.table)
            return std::nullopt;
        return found;
    }

    bool holdsNul(const Extent &text) const
    {
        for (qsizetype at = text.contents; at < text.end; at += 2) {
            if (m_bytes[at] == 0 && m_bytes[at + 1] == 0)
                return true;
        }
        return false;
    }

    // Looks at an object the first time the walk meets it.
    bool firstSight(const Extent &object)
    {
        const quint8 kind = quint8(m_bytes[object.start]) >> 4;
        if (kind == 0x6 && holdsNul(object))
            return false;
        if (kind == 0x3)
            m_dates.push_back(object.start);
        m_extents.push_back(object);
        return true;
    }

    bool visit(quint64 index)
    {
        if (index >= m_layout.count || ++m_nodes > m_mostNodes)
            return false;
        const auto at = m_layout.objectAt(m_bytes, index);
        const auto object = at ? extent(*at) : std::nullopt;
        if (!object)
            return false;
        if (!m_seen[size_t(index)]) {
            m_seen[size_t(index)] = true;
            if (!firstSight(*object))
                return false;
        }
        m_payload += object->payload;
        if (m_payload > m_mostPayload)
            return false;
        const quint8 kind = quint8(m_bytes[*at]) >> 4;
        if (kind < 0xA)
            return true;
        if (m_onPath[size_t(index)] || m_path.size() >= size_t(deepestNesting))
            return false;
        m_onPath[size_t(index)] = true;
        m_path.push_back({index, object->contents, object->refs, 0});
        return true;
    }

    // Objects at the same place are one object; others must not overlap, or patching one would change another.
    bool objectsLieApart()
    {
        std::sort(m_extents.begin(), m_extents.end(),
                  [](const Extent &a, const Extent &b) { return a.start < b.start; });
        for (size_t next = 1; next < m_extents.size(); ++next) {
            const Extent &before = m_extents[next - 1];
            if (m_extents[next].start != before.start && m_extents[next].start < before.end)
                return false;
        }
        return true;
    }

    QByteArrayView m_bytes;
    const Layout m_layout;
    std::vector<bool> m_onPath; // by object index: a container on the path from the root
    std::vector<bool> m_seen;   // by object index: met by the walk
    std::vector<Container> m_path;
    std::vector<Extent> m_extents; // of the objects met, each once
    std::vector<qsizetype> m_dates;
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

// XML property lists, which libplist parses recursively too: their nesting is counted first, reading the markup the
// way libplist does. Comments, CDATA sections, processing instructions and declarations hide what they hold, and so
// does an attribute's value in double quotes. Markup that libplist might read another way than this count (a value
// in single quotes or none, a declaration with an internal subset or markup inside, markup left open) is refused,
// so no array or dictionary can slip past the count: a name that starts as theirs counts as an opening, and only
// their exact closings as closings.
class XmlNesting
{
public:
    explicit XmlNesting(QByteArrayView xml) : m_xml(xml) {}

    bool fits()
    {
        for (qsizetype at = m_xml.indexOf('<'); at >= 0; at = m_xml.indexOf('<', at)) {
            const QByteArrayView markup = m_xml.sliced(at);
            std::optional<qsizetype> end;
            if (markup.startsWith("<!--"))
                end = past(at + 4, "-->");
            else if (markup.startsWith("<![CDATA["))
                end = past(at + 9, "]]>");
            else if (markup.startsWith("<?"))
                end = past(at + 2, "?>");
            else if (markup.startsWith("<!"))
                end = declarationEnd(at);
            else
                end = tagEnd(at);
            if (!end || m_depth > deepestNesting)
                return false;
            at = *end;
        }
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool isNameCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':' || quint8(c) >= 0x80;
    }

    static bool opensContainer(QByteArrayView name)
    {
        const QLatin1StringView text(name.data(), name.size());
        return text.startsWith("array"_L1, Qt::CaseInsensitive) || text.startsWith("dict"_L1, Qt::CaseInsensitive);
    }

    std::optional<qsizetype> past(qsizetype from, QByteArrayView closing) const
    {
        const qsizetype found = m_xml.indexOf(closing, from);
        if (found < 0)
            return std::nullopt;
        return found + closing.size();
    }

    std::optional<qsizetype> declarationEnd(qsizetype at) const
    {
        const auto end = past(at + 2, ">");
        if (!end)
            return std::nullopt;
        const QByteArrayView declaration = m_xml.sliced(at + 2, *end - at - 3);
        if (declaration.contains('[') || declaration.contains('<') || declaration.count('"') % 2 != 0)
            return std::nullopt;
        return end;
    }

    // A start or end tag: its name, then attributes name="value" after white space, then ">" or "/>".
    std::optional<qsizetype> tagEnd(qsizetype at)
    {
        qsizetype next = at + 1;
        const bool closing = next < m_xml.size() && m_xml[next] == '/';
        if (closing)
            ++next;
        const qsizetype nameStart = next;
        next = nameEnd(next);
        const QByteArrayView name = m_xml.sliced(nameStart, next - nameStart);
        if (name.isEmpty())
            return std::nullopt;
        while (next < m_xml.size()) {
            const bool spaced = isSpace(m_xml[next]);
            while (next < m_xml.size() && isSpace(m_xml[next]))
                ++next;
            const QByteArrayView rest = m_xml.sliced(next);
            if (rest.startsWith(">") || (!closing && rest.startsWith("/>"))) {
                if (closing && (name == "array" || name == "dict"))
                    m_depth = std::max(0, m_depth - 1);
                else if (!closing && rest.startsWith(">") && opensContainer(name))
                    ++m_depth;
                return next + (rest.startsWith(">") ? 1 : 2);
            }
            if (closing || !spaced)
                return std::nullopt;
            const qsizetype valueStart = nameEnd(next) + 2;
            if (valueStart == next + 2 || valueStart > m_xml.size() || m_xml.sliced(valueStart - 2, 2) != "=\"")
                return std::nullopt;
            const qsizetype valueEnd = m_xml.indexOf('"', valueStart);
            if (valueEnd < 0)
                return std::nullopt;
            next = valueEnd + 1;
        }
        return std::nullopt;
    }

    qsizetype nameEnd(qsizetype from) const
    {
        while (from < m_xml.size() && isNameCharacter(m_xml[from]))
            ++from;
        return from;
    }

    QByteArrayView m_xml;
    int m_depth = 0;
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

    const auto shape = layout(bytes);
    if (!shape)
        return std::nullopt;
    ShapeCheck check(bytes, *shape);
    if (!check.passes())
        return std::nullopt;
    for (const qsizetype at : check.dates()) {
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
    if (!shape)
        return std::nullopt;
    ShapeCheck check(bytes, *shape);
    if (!check.passes())
        return std::nullopt;
    QByteArray standIns = bytes.toByteArray();
    std::vector<double> seconds;
    seconds.reserve(check.dates().size());
    for (const qsizetype at : check.dates()) {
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
        !XmlNesting(xml).fits())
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

std::optional<QVariant> read(const FileUrl &file)
{
    QFile stored(file.path());
    if (!stored.open(QIODevice::ReadOnly)) {
        if (stored.exists())
            qCWarning(logPlatform) << "Property list" << file.path() << "not read:" << stored.errorString();
        return std::nullopt;
    }
    return decode(stored.readAll());
}

std::optional<QVariant> typed(const QVariantMap &map, const QString &key, QMetaType::Type type)
{
    const auto found = map.constFind(key);
    if (found == map.cend() || found->typeId() != type)
        return std::nullopt;
    return *found;
}

bool write(const FileUrl &file, const QVariant &tree, FileWriting::Access access)
{
    const auto bytes = encode(tree);
    if (!bytes) {
        qCWarning(logPlatform) << "Property list" << file.path() << "not written: a value has no property-list form";
        return false;
    }
    try {
        FileWriting::writeAtomically(file, *bytes, access);
        return true;
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "Property list" << file.path() << "not written:" << error.what();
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
