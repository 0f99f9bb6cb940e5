// A copy of one file that is flushed to disk and read back before anyone relies on it.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileSystemCalls.h"
#include "Platform/HeldFolder.h"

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
// SHA-256. A destination file system that keeps no user attributes gets the file without them.
//
// Blocking; any thread. Throws std::system_error: the system's errno, MoveError::notAFile when the source is not a
// plain file, MoveError::copyDiffers when the copy does not match or the source changed meanwhile. On failure nothing
// is left at `copy`; the source is never changed.
CopiedFile copyVerified(const HeldPlace &source, const HeldPlace &copy, const FileSystemCalls &calls);

} // namespace pellam
