// A file's tags and its comment, the two marks the file manager shows, kept in freedesktop extended attributes.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>
#include <QStringList>

#include <optional>

// Tags live in "user.xdg.tags" as comma-separated UTF-8 names, the comment in "user.xdg.comment" as UTF-8 text.
// Neither keeps a colour. Symbolic links are followed: the marks go on the file a link points to.
//
// Stateless; every operation runs on the caller's thread and never throws: a file that can't be read or written
// gives no tags, no comment or a false answer, and is left as it was; a write that fails is logged. Two writers
// changing one file's tags at once may lose one change (read, change, write without a lock).
namespace pellam::FinderMarks {

// The tag names in stored order; repeated names stay. An attribute that is not UTF-8 text reads as no tags.
QStringList tags(const FileUrl &file);
// Appends the tag after the existing ones. False, writing nothing, when the file already carries a tag of that name
// (canonically equal, letter case counts), when the name can't be stored (empty, or holding the comma that
// separates tags), or when the write fails.
[[nodiscard]] bool addTag(const QString &tag, const FileUrl &file);
// Removes every tag of that name, keeping the others in order; the attribute goes when no tag remains. Writes
// nothing when the file doesn't carry the tag.
void removeTag(const QString &tag, const FileUrl &file);

// The comment, or nothing when there is none, it is empty, or it is not UTF-8 text.
std::optional<QString> comment(const FileUrl &file);
// Writes the comment unless the file already has one that is not empty (an existing comment is never replaced).
[[nodiscard]] bool addComment(const QString &text, const FileUrl &file);
void removeComment(const FileUrl &file);

} // namespace pellam::FinderMarks
