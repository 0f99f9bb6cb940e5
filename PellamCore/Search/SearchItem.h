// What search knows of one file, and its stored forms (the index's property-list row and the older JSON index).
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"
#include "Records/SpokenPiece.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value, copied freely between the index, the ranking and the screens. `id` identifies the file; equality
// and hashing cover all fifteen fields, `vector` and `upcoming` included.
struct SearchItem
{
    FileUrl id;
    // The file's comment when the index read it; a waiting file's proposal summary when the application built it.
    QString summary;
    std::optional<FileCategory> category = std::nullopt;
    // The date search files it under (ItemDate): printed in its name, else first seen, else born or modified.
    QDateTime date;
    // Relative to the watched folder it was found under, no slash at either end; empty directly inside it.
    QString folder;
    QStringList labels;
    int faces = 0;
    // Share of the picture the largest face covers, 0 to 1.
    double largestFace = 0;
    // At most `keptText` characters.
    QString text;
    QStringList tags;
    // With `size`, decides whether the index reads the file again; distantPast() when unknown.
    QDateTime modified;
    qint64 size = 0;
    // Absent until computed for the present content; kept beside the stored row, never inside it.
    std::optional<QList<float>> vector = std::nullopt;
    // Absent: never listened to. Empty: listened to (or judged by its sounds) and holds no speech.
    std::optional<QList<SpokenPiece>> spoken = std::nullopt;
    // The name, without extension, a waiting file is about to get; never stored.
    QString upcoming;

    // How much of a file's text an item keeps.
    static constexpr qsizetype keptText = 1200;
    // The date that stands for "unknown": 1 January of year 1, UTC.
    static QDateTime distantPast();

    // The file's name without its last extension ("backup.tar.gz" gives "backup.tar").
    QString name() const { return id.baseName(); }

    friend bool operator==(const SearchItem &, const SearchItem &) = default;
};

size_t qHash(const SearchItem &item, size_t seed = 0) noexcept;

namespace json {
// The older index's form: the stored keys, the URL as text and dates as seconds since 2001. "category" and "spoken"
// may be missing; every other stored key is required. Throws DecodingError.
template <> struct Coder<SearchItem>
{
    static SearchItem decode(const QJsonValue &value);
    static QJsonValue encode(const SearchItem &item);
};
} // namespace json

// The index's row form: a binary property list of the same keys with property-list dates; `vector` and `upcoming`
// are left out. Nothing when the item has no property-list form (text holding U+0000).
std::optional<QByteArray> searchItemRow(const SearchItem &item);
// Nothing when the bytes are no property-list dictionary, a required key is missing or of the wrong kind, or the
// category is no known case. The item comes back without a vector and with `upcoming` empty.
std::optional<SearchItem> searchItemFromRow(const QByteArray &row);

} // namespace pellam
