// The file system and clock as the file look-ups see them: the computer's own, or a stand-in made by a test.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileTime.h"
#include "Platform/Links.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// What one status request tells about a file.
struct FileStatus
{
    enum class Kind { regular, folder, symbolicLink, other };

    Kind kind = Kind::other;
    quint64 device = 0; // st_dev, the file system the file lives on
    quint64 inode = 0;  // st_ino
    qint64 size = 0;
    // Absent where the file system keeps no birth time (older kernels, network and some removable volumes).
    std::optional<FileTime> born;
    FileTime modified;
    FileTime statusChanged;

    friend bool operator==(const FileStatus &, const FileStatus &) = default;
};

// The questions the look-ups ask of the file system. Implementations answer from any thread, several at once, and
// never throw: a question that can't be answered gives nothing (or false). The real one logs a failure other than
// absence where it turns it into such an answer.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // The computer's own file system and wall clock; lives as long as the process.
    static const FileSystem &real();

    // The file's status, or nothing when it doesn't exist or can't be reached.
    virtual std::optional<FileStatus> status(const FileUrl &file, Links links) const = 0;
    // Whether the process may read the file or list the folder.
    virtual bool isReadable(const FileUrl &file) const = 0;
    // Calls `visit` with each entry name of the folder, in the directory's own order, "." and ".." included, until
    // `visit` returns false. Names are decoded as UTF-8, invalid bytes replaced. False when the folder can't be opened.
    virtual bool readFolder(const FileUrl &folder, const std::function<bool(const QString &name)> &visit) const = 0;
    // Up to `count` bytes from the start of the file; fewer when it is shorter, none when it can't be read.
    virtual QByteArray firstBytes(const FileUrl &file, int count) const = 0;
    // The extended attribute's bytes, of the link's target when following; nothing when it is missing or can't be
    // read.
    virtual std::optional<QByteArray> extendedAttribute(const FileUrl &file, const char *name, Links links) const = 0;
    // The present moment.
    virtual FileTime now() const = 0;
};

} // namespace pellam
