// The user's word on files still waiting on a folder page (a kind taught, a name typed), kept on disk so that a
// restart shows those files as the user left them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"

#include <QHash>
#include <QString>

#include <optional>

namespace pellam {

// Owned by the application model, made as it starts; main thread only. The file ("edits.json" in the support folder)
// is one JSON object from a file's path to {"kind": raw value, "name": text, "file": "device:inode"}, kind or name
// left out when not given. Every change replaces the file before it returns, so nothing said is lost to a quit, a
// SIGTERM or a crash after it. An edit belongs to the file that was at its path when it was made: once that file is
// sorted, moved or deleted, another one at the path doesn't take it, and at start such edits are let go. A file that
// can't be read starts empty; one that can't be written leaves one log line and the edits in memory stand.
class UserEdits
{
public:
    struct Edit
    {
        std::optional<FileCategory> kind;
        std::optional<QString> name;
        // "device:inode" of the file the edit was made for.
        QString identity;

        friend bool operator==(const Edit &, const Edit &) = default;
    };

    static constexpr auto fileName = "edits.json";

    // Reads the edits kept in `supportFolder`.
    explicit UserEdits(const FileUrl &supportFolder);

    void teach(const FileUrl &file, FileCategory kind);
    void rename(const FileUrl &file, const QString &name);
    // The file is no longer the user's to edit (left out for good).
    void forget(const FileUrl &file);
    // The edit of the file now at that path.
    std::optional<Edit> edit(const FileUrl &file) const;

private:
    // The edit of the file now at that path, made when there is none.
    Edit &editing(const FileUrl &file);
    void save() const;

    FileUrl m_file;
    QHash<FileUrl, Edit> m_edits;
};

} // namespace pellam
