// Copies of one file: verified ones, flushed to disk and read back before anyone relies on them, and unflushed ones
// for a run of copies whose source stays, flushed together.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileSystemCalls.h"
#include "Platform/HeldFolder.h"

#include <memory>

namespace pellam {

struct CopiedFile
{
    FileIdentity original; // the source as it was copied
    FileIdentity copy;     // the new file

    friend bool operator==(const CopiedFile &, const CopiedFile &) = default;
};

// Copies the plain file at `source` to a new file at `copy`, which must not exist yet, each opened in its held folder:
// its data, permission bits (without set-user-ID, set-group-ID and sticky bits), access and modification times and
// "user.*" extended attributes. The copy is flushed to disk, then read back and compared with the source by size and
// XXH3-128. A destination file system that keeps no user attributes gets the file without them.
//
// Blocking; any thread. Throws std::system_error: the system's errno, MoveError::notAFile when the source is not a
// plain file, MoveError::copyDiffers when the copy does not match or the source changed meanwhile. On failure nothing
// is left at `copy`; the source is never changed.
CopiedFile copyVerified(const HeldPlace &source, const HeldPlace &copy, const FileSystemCalls &calls);

// The same copy, neither flushed nor read back, for a source that stays where it is: the caller flushes a whole run
// of copies at once with FileSystemWrites before it relies on them. Same threads and failures.
CopiedFile copyUnflushed(const HeldPlace &source, const HeldPlace &copy, const FileSystemCalls &calls);

// The writes to the file system of one folder from the moment this is made, for a run of unflushed copies into it.
// Copies share one opening of the folder. Any thread.
class FileSystemWrites
{
public:
    explicit FileSystemWrites(const HeldFolder &folder);
    // Blocking. Writes everything that file system keeps in memory to its disk: 0, or the errno of a write that
    // failed since this was made (EBADF when the folder couldn't be opened for it).
    int flush() const;

private:
    std::shared_ptr<const FileDescriptor> m_folder;
};

} // namespace pellam
