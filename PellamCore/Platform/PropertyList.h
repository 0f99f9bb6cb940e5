// Binary property lists ("bplist00") from and to QVariant trees, for the caches kept in the support folder.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileWriting.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace pellam::plist {

// The tree, as values of these types:
//   dictionary  QVariantMap (QVariantHash also written)     array    QVariantList (QStringList also written)
//   string      QString                                     integer  qint64 (int, uint, quint64 up to 2^63-1 written)
//   real        double (float also written)                 boolean  bool
//   date        QDateTime, kept to the millisecond          data     QByteArray
// Dates are seconds since 2001-01-01 in the file and are written by our own code, so any year QDateTime holds round
// trips, not only libplist's 32-bit range. Text must not hold U+0000 (libplist would cut it there).
//
// Pure functions: any thread may call them. Failure is an empty result, never an exception.

// Arrays and dictionaries nested deeper than this are refused: libplist parses and writes them recursively, and a
// hostile nesting would overflow the stack.
inline constexpr int deepestNesting = 256;

// The tree as a binary property list; nothing when it holds a value with no property-list form (a null or invalid
// value, an invalid date, text with U+0000, another type) or when decode() would refuse the bytes (nested too deep).
std::optional<QByteArray> encode(const QVariant &tree);
// The tree of a binary property list; nothing when the bytes aren't one, hold a type with no QVariant form here
// (UIDs of keyed archives), or are unsafe to parse: nested deeper than deepestNesting, a container holding itself,
// references out of place, objects sharing bytes, text holding U+0000, or a tree far larger than the bytes (an
// object referred to many times). Bytes from outside are safe to pass: the check walks them without recursion, in
// time linear in the tree it allows.
std::optional<QVariant> decode(QByteArrayView bytes);
// The tree of an XML property list, parsed by libplist and then checked and decoded in its binary form, so the
// rules of decode() hold for it too; nothing when the text isn't one, nests deeper than deepestNesting, or holds
// markup whose nesting can't be told for sure (attributes not in double quotes, a DTD's internal subset).
std::optional<QVariant> decodeXml(QByteArrayView xml);

// The value under `key` of a decoded dictionary when it has the property-list type `type`; else nothing.
std::optional<QVariant> typed(const QVariantMap &map, const QString &key, QMetaType::Type type);

// The tree stored in the file; nothing when it is missing, can't be read (logged) or doesn't decode.
std::optional<QVariant> read(const FileUrl &file);
// Replaces the file atomically (written beside it, then renamed over it); false when encoding or writing fails
// (logged), leaving any old file as it was. The folder must exist.
[[nodiscard]] bool write(const FileUrl &file, const QVariant &tree,
                         FileWriting::Access access = FileWriting::Access::usual);

// A record in its JSON coding as a dictionary whose values under `dateKeys` (at any depth; an array under such a
// key holds dates) turn from seconds since 2001 into dates. Integral numbers become integers, others reals.
QVariantMap fromJsonRecord(const QJsonObject &record, const QSet<QString> &dateKeys);
// The way back, for the record's JSON decoder: dates as seconds since 2001, data as Base64 text.
QJsonObject toJsonRecord(const QVariantMap &dictionary);

} // namespace pellam::plist
