// The one way the readers open a user's file: never blocked by a pipe or device, never more than a bounded snapshot.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Links.h"

#include <QByteArray>

#include <optional>

namespace pellam {

// A regular file opened for reading. The open is non-blocking, so a FIFO or device put in place of the file can't
// hold the caller, and the opened descriptor itself is checked: only a regular file is kept. Its size is taken once,
// at open, and no read goes past it, so a file that grows meanwhile is read as it was, and one that shrinks gives
// fewer bytes instead of a fault (reads copy into memory; nothing is mapped).
//
// Owns its descriptor; move-only. Reads use pread and leave no shared position behind: any thread may read, several
// at once. Nothing throws; a file that can't be opened or read gives nothing, and the caller says why in its log.
class BoundedFile
{
public:
    // Nothing when the file can't be opened or isn't a regular file. `links` says whether a symbolic link at the
    // end of the path is followed; one that isn't followed makes the open fail.
    static std::optional<BoundedFile> open(const FileUrl &url, Links links = Links::follow);

    // At most `most` bytes from the start of the file at `url`, as open() and read() take them.
    static std::optional<QByteArray> firstBytes(const FileUrl &url, qint64 most, Links links = Links::follow);

    // The size seen at open.
    qint64 size() const { return m_size; }

    // At most `most` bytes from `offset`, never past size(); fewer when the file has shrunk since it was opened,
    // none for an offset at or past size(). Nothing for a negative offset or on a read error.
    std::optional<QByteArray> read(qint64 offset, qint64 most) const;

private:
    BoundedFile(FileDescriptor file, qint64 size) : m_file(std::move(file)), m_size(size) {}

    FileDescriptor m_file;
    qint64 m_size;
};

} // namespace pellam
