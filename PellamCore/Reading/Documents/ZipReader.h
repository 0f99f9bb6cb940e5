// Read-only access to the members of a zip archive, for the readers of packaged documents and zip listings.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pellam {

// An immutable view of one archive: the file is mapped once, its central directory listed when opening, and an entry
// is sliced and inflated only when asked for. Copies share the mapping, which lives as long as the last copy.
//
// Only what the document readers need is read: no ZIP64 records (their marker values are taken as they stand, so such
// archives read as damaged), no encryption, no split archives, no data descriptors, no checksum test. Sizes and
// methods come from the central directory alone.
//
// Hostile archives are bounded: the end record is looked for in the last 65557 bytes, at most 5000 directory records
// are read, and no entry yields more than 8 MiB, whatever its header claims or its deflate stream expands to.
//
// Thread-safety: any thread may use a reader, and copies of it, at once. Nothing throws; absence is the only failure.
class ZipReader
{
public:
    struct Entry
    {
        // The stored name as UTF-8, invalid sequences replaced by U+FFFD; the UTF-8 flag is not consulted.
        QString name;
        // 0 stored, 8 deflated; other methods are listed but can't be read.
        quint16 method = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        // Where the entry's local header starts, from the start of the archive.
        qint64 localOffset = 0;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // The largest entry read: one of exactly this size is read, one byte more is refused.
    static constexpr qint64 largestEntry = 8 * 1024 * 1024;
    static constexpr int mostEntries = 5000;

    // Nothing when the file can't be read, is shorter than 22 bytes, doesn't begin with "PK" (an archive behind a
    // stub is not read) or has no end record within reach.
    static std::optional<ZipReader> open(const FileUrl &url);

    // The whole archive's bytes, valid as long as this reader or a copy lives.
    QByteArrayView data() const;
    const QList<Entry> &entries() const { return m_entries; }
    // The entries' names in directory order, duplicates included.
    QStringList names() const;

    // The first entry of exactly that name (case-sensitive, no path normalisation), read as below.
    std::optional<QByteArray> read(const QString &name) const;
    // Stored entries as they are, deflated ones inflated; nothing when the entry is refused or damaged.
    std::optional<QByteArray> read(const Entry &entry) const;

    // The entries listed by the central directory of `archive`; nothing when no end record is found. Damage ends
    // the listing at the damaged record, keeping the entries before it.
    static std::optional<QList<Entry>> directory(QByteArrayView archive);
    // Raw deflate (no zlib or gzip wrapper) into at most `size` bytes, but at least 64 and at most 8 MiB; output
    // that doesn't fit is cut. Empty bytes for a size below 1; nothing when the stream is damaged or yields nothing.
    static std::optional<QByteArray> inflate(QByteArrayView deflated, qint64 size);
    // The little-endian unsigned 32-bit number at `offset`; the caller makes sure four bytes are there.
    static quint32 u32(QByteArrayView bytes, qint64 offset);

private:
    class Mapping;

    ZipReader(std::shared_ptr<const Mapping> mapping, QList<Entry> entries);

    std::shared_ptr<const Mapping> m_mapping;
    QList<Entry> m_entries;
};

} // namespace pellam
