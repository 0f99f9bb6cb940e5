// What an old file name said about the file's version (compressed, merged, signed, a page…), kept in the new name.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over constant tables: any thread may call them at any time; none fails.
namespace pellam::Versions {

// The labels the old base name holds ("compressed", "merged", "split", "rotated", "signed", "watermarked",
// "unlocked", "protected", "cropped"), in that order, then "page n" for its first page number; joined by ", ".
// Nothing when the name holds none. Words count only at the name's start or end or between " ", "_" and "-".
std::optional<QString> marker(const QString &baseName);

// The new name with the old base name's marker added in parentheses: "Lease (signed)". Unchanged when the old name
// has no marker or the new name already holds the whole marker in any letter case.
QString marked(const QString &newName, const QString &baseName);

} // namespace pellam::Versions
