// Which file a path names: device and inode number, with the size and modification time that tell a changed file.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileTime.h"
#include "Platform/Links.h"

#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

namespace pellam {

// A plain value; any thread may make and compare identities.
struct FileIdentity
{
    quint64 device = 0; // st_dev, the file system the file lives on
    quint64 inode = 0;  // st_ino
    qint64 size = 0;
    FileTime modified{};

    // What is at `url` now; nothing when nothing is there or it can't be read (a failure other than absence is
    // logged). Not following links, a symbolic link is identified as itself, never as what it points to.
    static std::optional<FileIdentity> of(const FileUrl &url, Links links = Links::dontFollow);
    static FileIdentity fromStat(const struct stat &status);

    // Same device and inode number: two names of one file (a rename keeps both numbers).
    bool sharesInode(const FileIdentity &other) const { return device == other.device && inode == other.inode; }

    // Same inode and the same size. Once a file is deleted its inode number may be handed to an unrelated file, so
    // the number alone never decides that a file found later is the one recorded.
    bool isSameFile(const FileIdentity &other) const { return sharesInode(other) && size == other.size; }

    // True when the file at `url` (link not followed) is this one, unchanged in size (isSameFile).
    bool isAt(const FileUrl &url) const;

    // "device:inode" in signed decimal: the key the caches keep a file's entry under.
    QString key() const;

    // All four equal: the same file, unchanged since it was recorded.
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

} // namespace pellam
