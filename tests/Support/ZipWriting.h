// A tiny zip writer for tests: deflated or stored members with a central directory, and claims that replace what
// the directory would truthfully say, for damaged and hostile archives. Fields the zip reader never reads (times,
// CRCs) are left zero.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <zlib.h>

#include <optional>
#include <utility>

namespace pellam::test {

inline QByteArray rawDeflate(const QByteArray &input)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray output(qsizetype(deflateBound(&stream, uLong(input.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    output.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return output;
}

inline void put16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8 & 0xff));
}

inline void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

// One member as the test writes it; the claims replace what the directory would truthfully say.
struct Member
{
    QByteArray name = {};
    QByteArray contents = {};
    quint16 method = 8;
    // Bytes stored as they are, whatever the method says (damaged deflate data, unknown methods).
    std::optional<QByteArray> storedAs = std::nullopt;
    std::optional<quint32> claimedSize = std::nullopt;
    std::optional<quint32> claimedCompressedSize = std::nullopt;
    std::optional<quint32> claimedOffset = std::nullopt;
};

struct Archive
{
    QList<Member> members = {};
    QByteArray comment = {};
    std::optional<quint32> claimedDirectoryOffset = std::nullopt;
    QByteArray trailing = {};
};

inline QByteArray zip(const Archive &archive)
{
    QByteArray bytes;
    QByteArray directory;
    for (const Member &member : archive.members) {
        const QByteArray stored =
            member.storedAs.value_or(member.method == 8 ? rawDeflate(member.contents) : member.contents);
        const quint32 offset = member.claimedOffset.value_or(quint32(bytes.size()));
        put32(bytes, 0x04034b50);
        bytes.append(22, '\0'); // version, flags, method, time, date, CRC and sizes: never read
        put16(bytes, quint32(member.name.size()));
        put16(bytes, 3);
        bytes.append(member.name).append("xyz");
        bytes.append(stored);

        put32(directory, 0x02014b50);
        directory.append(6, '\0');
        put16(directory, member.method);
        directory.append(8, '\0');
        put32(directory, member.claimedCompressedSize.value_or(quint32(stored.size())));
        put32(directory, member.claimedSize.value_or(quint32(member.contents.size())));
        put16(directory, quint32(member.name.size()));
        put16(directory, 2);
        put16(directory, 1);
        directory.append(8, '\0');
        put32(directory, offset);
        directory.append(member.name).append("ex").append("c");
    }
    const quint32 directoryOffset = archive.claimedDirectoryOffset.value_or(quint32(bytes.size()));
    bytes.append(directory);
    put32(bytes, 0x06054b50);
    bytes.append(6, '\0');
    put16(bytes, quint32(archive.members.size()));
    put32(bytes, quint32(directory.size()));
    put32(bytes, directoryOffset);
    put16(bytes, quint32(archive.comment.size()));
    return bytes + archive.comment + archive.trailing;
}

using ZipMember = std::pair<QString, QByteArray>; // name, contents

// An archive of the members in order, each deflated.
inline QByteArray zipArchive(const QList<ZipMember> &members)
{
    Archive archive;
    for (const auto &[name, contents] : members)
        archive.members.append(Member{.name = name.toUtf8(), .contents = contents});
    return zip(archive);
}

} // namespace pellam::test
