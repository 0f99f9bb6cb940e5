// The zip reader: mapping, the central-directory walk, slicing entries and raw inflation through zlib.
#include "Reading/Documents/ZipReader.h"

#include "Platform/FileDescriptor.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>

namespace pellam {

// The archive's bytes, mapped read-only and private, unmapped when the last reader lets go.
class ZipReader::Mapping
{
public:
    static std::shared_ptr<const Mapping> of(const FileUrl &url)
    {
        const FileDescriptor file(::open(url.nativePath().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!file)
            return nullptr;
        struct stat status = {};
        void *address = MAP_FAILED;
        // Only regular files: a FIFO or device would block or never end. The mapping outlives the descriptor.
        if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            address = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, file.get(), 0);
        if (address == MAP_FAILED)
            return nullptr;
        return std::shared_ptr<const Mapping>(new Mapping(address, qint64(status.st_size)));
    }

    ~Mapping() { ::munmap(m_address, size_t(m_size)); }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;

    QByteArrayView bytes() const { return {static_cast<const char *>(m_address), m_size}; }

private:
    Mapping(void *address, qint64 size) : m_address(address), m_size(size) {}

    void *m_address;
    qint64 m_size;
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

ZipReader::ZipReader(std::shared_ptr<const Mapping> mapping, QList<Entry> entries)
    : m_mapping(std::move(mapping)), m_entries(std::move(entries))
{}

std::optional<ZipReader> ZipReader::open(const FileUrl &url)
{
    auto mapping = Mapping::of(url);
    if (!mapping)
        return std::nullopt;
    const QByteArrayView bytes = mapping->bytes();
    if (bytes.size() < endRecordSize || !bytes.startsWith("PK"))
        return std::nullopt;
    auto entries = directory(bytes);
    if (!entries)
        return std::nullopt;
    return ZipReader(std::move(mapping), std::move(*entries));
}

QByteArrayView ZipReader::data() const
{
    return m_mapping->bytes();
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
    const QByteArrayView archive = data();
    const qint64 size = archive.size();
    if (entry.size > largestEntry || size < entry.compressedSize || entry.localOffset < 0 ||
        entry.localOffset + localHeaderSize > size || u32(archive, entry.localOffset) != localSignature)
        return std::nullopt;
    const qint64 start = entry.localOffset + localHeaderSize + u16(archive, entry.localOffset + 26) +
                         u16(archive, entry.localOffset + 28);
    const qint64 end = start + entry.compressedSize;
    if (entry.compressedSize < 0 || end > size)
        return std::nullopt;
    const QByteArrayView stored = archive.sliced(start, entry.compressedSize);
    switch (entry.method) {
    case 0:
        return stored.toByteArray();
    case 8:
        return inflate(stored, entry.size);
    default:
        return std::nullopt;
    }
}

std::optional<QList<ZipReader::Entry>> ZipReader::directory(QByteArrayView archive)
{
    const auto end = endRecord(archive);
    if (!end)
        return std::nullopt;
    const qint64 size = archive.size();
    const int count = std::min<int>(u16(archive, *end + 10), mostEntries);
    qint64 at = u32(archive, *end + 16);
    QList<Entry> entries;
    for (int index = 0; index < count; ++index) {
        if (at + directoryHeaderSize > size || u32(archive, at) != directorySignature)
            break;
        const qint64 nameLength = u16(archive, at + 28);
        if (at + directoryHeaderSize + nameLength > size)
            break;
        entries.append(Entry{
            .name = QString::fromUtf8(archive.sliced(at + directoryHeaderSize, nameLength)),
            .method = u16(archive, at + 10),
            .compressedSize = u32(archive, at + 20),
            .size = u32(archive, at + 24),
            .localOffset = u32(archive, at + 42),
        });
        at += directoryHeaderSize + nameLength + u16(archive, at + 30) + u16(archive, at + 32);
    }
    return entries;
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
