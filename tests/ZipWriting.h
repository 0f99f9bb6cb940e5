// A tiny zip writer for the tests of packaged formats: deflated members with a central directory.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

#include <zlib.h>

namespace pellam::test {

using ZipMember = std::pair<QString, QByteArray>; // name, contents

// Compresses the whole input in one call. The negative window bits leave out the zlib header and
// checksum, because a zip member holds a bare deflate stream.
inline QByteArray rawDeflate(const QByteArray &input)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after initialisation. A
    // buffer of that size lets one call with Z_FINISH complete the stream.
    QByteArray output(qsizetype(deflateBound(&stream, uLong(input.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; its unused tail must go, because the caller records
    // this length as the member's compressed size.
    output.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return output;
}

// An archive of the members in order, each deflated.
inline QByteArray zipArchive(const QList<ZipMember> &members)
{
    // Zip fields are little-endian, so the low byte goes first: 0x0800 is written as 00 08.
    const auto put16 = [](QByteArray &bytes, quint32 value) { bytes.append(char(value & 0xff)).append(char(value >> 8 & 0xff)); };
    const auto put32 = [&](QByteArray &bytes, quint32 value) {
        put16(bytes, value & 0xffff);
        put16(bytes, value >> 16);
    };
    QByteArray bytes;
    // Grows alongside the members and is appended after the last one, since each entry needs the
    // offset of its member's header.
    QByteArray directory;
    for (const auto &[name, contents] : members) {
        const QByteArray encodedName = name.toUtf8();
        const QByteArray stored = rawDeflate(contents);
        // The checksum covers the original contents, not the deflated bytes, because readers
        // verify it after inflating.
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(contents.constData()), uInt(contents.size())));
        // Taken before the header is written, so it points at the header's first byte.
        const auto offset = quint32(bytes.size());
        put32(bytes, 0x04034b50);
        put16(bytes, 20);
        // This flag marks the name as UTF-8, matching toUtf8 above. The directory entry must
        // repeat it.
        put16(bytes, 0x0800);
        put16(bytes, 8);
        put32(bytes, 0);
        put32(bytes, crc);
        put32(bytes, quint32(stored.size()));
        put32(bytes, quint32(contents.size()));
        put16(bytes, quint32(encodedName.size()));
        put16(bytes, 0);
        bytes.append(encodedName).append(stored);

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 8);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(stored.size()));
        put32(directory, quint32(contents.size()));
        put16(directory, quint32(encodedName.size()));
        directory.append(8, '\0'); // extra and comment lengths, disk, attributes
        put32(directory, 0);
        put32(directory, offset);
        directory.append(encodedName);
    }
    // Must be read before the directory is appended, or it would point past the directory's end.
    const auto directoryOffset = quint32(bytes.size());
    bytes.append(directory);
    put32(bytes, 0x06054b50);
    put32(bytes, 0);
    // The member count is written twice, for this disk and for the whole archive, which are equal
    // in a single-file archive.
    put16(bytes, quint32(members.size()));
    put16(bytes, quint32(members.size()));
    put32(bytes, quint32(directory.size()));
    put32(bytes, directoryOffset);
    put16(bytes, 0);
    return bytes;
}

} // namespace pellam::test
