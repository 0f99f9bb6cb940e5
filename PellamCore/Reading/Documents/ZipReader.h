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

// An immutable view of one archive: the file is opened once (Platform/BoundedFile.h: never a FIFO or device, never
// past the size seen at open), its central directory listed when opening, and an entry read and inflated only when
// asked for. Nothing is mapped: an archive that shrinks while it is read reads as damaged. Copies share the open file,
// which stays open as long as the last copy.
//
// Only what the document readers need is read: no ZIP64 records (their marker values are taken as they stand, so such
// archives read as damaged), no encryption, no split archives, no data descriptors, no checksum test. Sizes and
// methods come from the central directory alone.
//
// Hostile archives are bounded: the end record is looked for in the last 65557 bytes, at most 8 MiB of central
// directory and 5000 of its records are read, no entry yields more than 8 MiB, whatever its header claims or its
// deflate stream expands to, and one archive (its copies included) gives out at most 32 MiB of entries in all.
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

    // The largest entry read: one of exactly this size is read, one byte more is refused. A stored entry is measured
    // by the bytes it holds, a deflated one by the size it claims; its output is cut at that size.
    static constexpr qint64 largestEntry = 8 * 1024 * 1024;
    static constexpr int mostEntries = 5000;
    // What one archive gives out in all: an entry whose room (a stored entry's bytes, a deflated one's claimed size,
    // at least 64 bytes) goes past what is left is refused; what a deflated entry leaves unused is given back.
    static constexpr qint64 mostBytesGiven = 4 * largestEntry;

    // Nothing when the file can't be read or isn't a regular file, is shorter than 22 bytes, doesn't begin with
    // "PK" (an archive behind a stub is not read) or has no end record within reach.
    static std::optional<ZipReader> open(const FileUrl &url);

    const QList<Entry> &entries() const { return m_entries; }
    // The entries' names in directory order, duplicates included.
    QStringList names() const;

    // The first entry of exactly that name (case-sensitive, no path normalisation), read as below.
    std::optional<QByteArray> read(const QString &name) const;
    // Stored entries as they are, deflated ones inflated; nothing when the entry is refused or damaged, or the file
    // no longer holds all of it.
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
    class Archive;

    ZipReader(std::shared_ptr<Archive> archive, QList<Entry> entries);

    std::shared_ptr<Archive> m_archive;
    QList<Entry> m_entries;
};

} // namespace pellam
