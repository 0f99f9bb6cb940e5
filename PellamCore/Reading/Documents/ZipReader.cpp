// The zip reader: bounded reads of the file, the central-directory walk, entries and raw inflation through zlib.
#include "Reading/Documents/ZipReader.h"

#include "Platform/BoundedFile.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>

namespace pellam {

// The open file, and how many bytes the reader and its copies may still give out.
class ZipReader::Archive
{
public:
    explicit Archive(BoundedFile file) : m_file(std::move(file)) {}

    const BoundedFile &file() const { return m_file; }

    // Takes `room` from what is left; false, taking nothing, when less is left.
    bool take(qint64 room)
    {
        qint64 left = m_left.load();
        do {
            if (left < room)
                return false;
        } while (!m_left.compare_exchange_weak(left, left - room));
        return true;
    }

    void giveBack(qint64 unused) { m_left += unused; }

private:
    BoundedFile m_file;
    std::atomic<qint64> m_left = mostBytesGiven;
};

namespace {

constexpr qint64 endRecordSize = 22;
constexpr qint64 longestComment = 65535;
constexpr qint64 directoryHeaderSize = 46;
constexpr qint64 localHeaderSize = 30;
constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 directorySignature = 0x02014b50;
constexpr quint32 localSignature = 0x04034b50;
constexpr qint64 smallestRoom = 64;

quint16 u16(QByteArrayView bytes, qint64 offset)
{
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

// The end-of-central-directory record nearest the end, within reach of the longest comment.
std::optional<qint64> endRecord(QByteArrayView archive)
{
    const qint64 size = archive.size();
    if (size < endRecordSize)
        return std::nullopt;
    const qint64 lowest = std::max<qint64>(0, size - endRecordSize - longestComment);
    for (qint64 at = size - endRecordSize; at >= lowest; --at) {
        if (ZipReader::u32(archive, at) == endSignature)
            return at;
    }
    return std::nullopt;
}

// The records of a central directory that starts at the start of `records`: at most `count`, ending at the first
// damaged one.
QList<ZipReader::Entry> listed(QByteArrayView records, int count)
{
    const qint64 size = records.size();
    QList<ZipReader::Entry> entries;
    qint64 at = 0;
    for (int index = 0; index < count; ++index) {
        if (at + directoryHeaderSize > size || ZipReader::u32(records, at) != directorySignature)
            break;
        const qint64 nameLength = u16(records, at + 28);
        if (at + directoryHeaderSize + nameLength > size)
            break;
        entries.append(ZipReader::Entry{
            .name = QString::fromUtf8(records.sliced(at + directoryHeaderSize, nameLength)),
            .method = u16(records, at + 10),
            .compressedSize = ZipReader::u32(records, at + 20),
            .size = ZipReader::u32(records, at + 24),
            .localOffset = ZipReader::u32(records, at + 42),
        });
        at += directoryHeaderSize + nameLength + u16(records, at + 30) + u16(records, at + 32);
    }
    return entries;
}

// How many directory records the end record at `end` announces, and where the directory starts.
std::pair<int, qint64> directoryPlace(QByteArrayView bytes, qint64 end)
{
    return {std::min<int>(u16(bytes, end + 10), ZipReader::mostEntries), ZipReader::u32(bytes, end + 16)};
}

// The deflate data read for an entry whose output is cut at `room`: no Huffman code is longer than 15 bits, and
// what follows could only inflate past the room.
qint64 deflatedInputFor(qint64 room)
{
    return 2 * room + 4096;
}

// The zlib state of one inflation, ended whatever way it leaves.
class RawInflater
{
public:
    RawInflater() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~RawInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    RawInflater(const RawInflater &) = delete;
    RawInflater &operator=(const RawInflater &) = delete;

    // How many bytes of `room` were filled, or nothing when the stream is damaged. A stream that ends early (a
    // truncated archive) gives what was decoded before the end; one that doesn't fit is cut at the room.
    std::optional<qint64> run(QByteArrayView input, QByteArray &room)
    {
        if (!m_ready)
            return std::nullopt;
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
        // Anything past 4 GiB could only inflate past the room anyway.
        m_stream.avail_in = uInt(std::min<qint64>(input.size(), std::numeric_limits<uInt>::max()));
        m_stream.next_out = reinterpret_cast<Bytef *>(room.data());
        m_stream.avail_out = uInt(room.size());
        int status = Z_OK;
        while (status == Z_OK)
            status = ::inflate(&m_stream, Z_FINISH);
        if (status != Z_STREAM_END && status != Z_BUF_ERROR)
            return std::nullopt;
        return qint64(m_stream.total_out);
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

ZipReader::ZipReader(std::shared_ptr<Archive> archive, QList<Entry> entries)
    : m_archive(std::move(archive)), m_entries(std::move(entries))
{}

std::optional<ZipReader> ZipReader::open(const FileUrl &url)
{
    auto file = BoundedFile::open(url);
    if (!file || file->size() < endRecordSize || file->read(0, 2) != QByteArray("PK"))
        return std::nullopt;
    const qint64 tailStart = std::max<qint64>(0, file->size() - endRecordSize - longestComment);
    const auto tail = file->read(tailStart, file->size() - tailStart);
    const auto end = tail ? endRecord(*tail) : std::nullopt;
    if (!end)
        return std::nullopt;
    const auto [count, start] = directoryPlace(*tail, *end);
    const auto records = file->read(start, largestEntry);
    if (!records)
        return std::nullopt;
    return ZipReader(std::make_shared<Archive>(std::move(*file)), listed(*records, count));
}

QStringList ZipReader::names() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

std::optional<QByteArray> ZipReader::read(const QString &name) const
{
    const auto found =
        std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.name == name; });
    if (found == m_entries.cend())
        return std::nullopt;
    return read(*found);
}

std::optional<QByteArray> ZipReader::read(const Entry &entry) const
{
    const BoundedFile &file = m_archive->file();
    const bool stored = entry.method == 0;
    if ((!stored && entry.method != 8) || entry.size > largestEntry ||
        (stored && entry.compressedSize > largestEntry) || entry.compressedSize < 0 || entry.localOffset < 0)
        return std::nullopt;
    const auto header = file.read(entry.localOffset, localHeaderSize);
    if (!header || header->size() < localHeaderSize || u32(*header, 0) != localSignature)
        return std::nullopt;
    const qint64 start = entry.localOffset + localHeaderSize + u16(*header, 26) + u16(*header, 28);
    if (start + entry.compressedSize > file.size())
        return std::nullopt;
    if (!stored && entry.size < 1)
        return QByteArray();

    const qint64 room = stored ? entry.compressedSize : std::clamp(entry.size, smallestRoom, largestEntry);
    if (!m_archive->take(room))
        return std::nullopt;
    const qint64 wanted = stored ? room : std::min(entry.compressedSize, deflatedInputFor(room));
    auto bytes = file.read(start, wanted);
    if (bytes && bytes->size() < wanted)
        bytes.reset(); // the file shrank since it was opened
    if (bytes && !stored)
        bytes = inflate(*bytes, room);
    m_archive->giveBack(room - (bytes ? bytes->size() : 0));
    return bytes;
}

std::optional<QList<ZipReader::Entry>> ZipReader::directory(QByteArrayView archive)
{
    const auto end = endRecord(archive);
    if (!end)
        return std::nullopt;
    const auto [count, start] = directoryPlace(archive, *end);
    return listed(archive.sliced(std::min<qint64>(start, archive.size())), count);
}

std::optional<QByteArray> ZipReader::inflate(QByteArrayView deflated, qint64 size)
{
    if (size < 1)
        return QByteArray();
    QByteArray room(std::clamp(size, smallestRoom, largestEntry), '\0');
    RawInflater inflater;
    const auto produced = inflater.run(deflated, room);
    if (!produced || *produced == 0)
        return std::nullopt;
    room.truncate(*produced);
    return room;
}

quint32 ZipReader::u32(QByteArrayView bytes, qint64 offset)
{
    return quint32(u16(bytes, offset)) | quint32(u16(bytes, offset + 2)) << 16;
}

} // namespace pellam
