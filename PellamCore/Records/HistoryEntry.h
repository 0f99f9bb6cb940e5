// One applied move or rename: the unit of history and of undo, with its stored forms.
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace pellam {

// A plain value. `id` identifies the change in lists and look-ups; equality and hashing cover every field.
struct HistoryEntry
{
    QUuid id;
    QUuid batch;
    QDateTime date;
    FileUrl from;
    FileUrl to;
    bool undone = false;
    std::optional<QString> tag = std::nullopt;
    std::optional<bool> noted = std::nullopt;
    std::optional<QString> summary = std::nullopt;
    std::optional<FileCategory> category = std::nullopt;
    std::optional<QString> amount = std::nullopt;
    std::optional<quint64> fileID = std::nullopt;
    // st_dev of the file's file system after the change; left out when the number does not fit 32 signed bits.
    std::optional<qint32> device = std::nullopt;
    // The file's size in bytes after the change: with fileID and device it tells the moved file from an unrelated one
    // that was given a reused inode number. Older entries lack it.
    std::optional<qint64> size = std::nullopt;
    // The outermost folder the change made to hold the file; its undo removes it again once it is empty. Older
    // entries lack it.
    std::optional<FileUrl> madeFolder = std::nullopt;

    friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};

size_t qHash(const HistoryEntry &entry, size_t seed = 0) noexcept;

namespace json {

// The stored form shared by "history.json", the move journal and the history database: the six required keys
// always, the optional ones only when present; unknown keys are ignored. Throws DecodingError.
template <> struct Coder<HistoryEntry>
{
    static HistoryEntry decode(const QJsonValue &value);
    static QJsonValue encode(const HistoryEntry &entry);
};

} // namespace json

// The history database's row form: a binary property list with the keys of the JSON form, `date` as a property-list
// date; an entry that has no property-list form (a fileID past the signed 64-bit range, say) is kept in its JSON form
// instead. historyEntryFromRow() reads both. Throws DecodingError.
QByteArray historyRow(const HistoryEntry &entry);
HistoryEntry historyEntryFromRow(const QByteArray &row);

} // namespace pellam
