// The real system calls behind FileSystemCalls.
#include "Platform/FileSystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace pellam {

// Fills the table with thin wrappers that hand back the system's result and leave errno as the
// call set it. The table is returned by value, so replacing a member changes that copy alone.
// Initializers must follow the members' declared order.
FileSystemCalls FileSystemCalls::systemCalls()
{
    return {
        .rename = [](int fromFolder, const char *from, int toFolder, const char *to,
                     unsigned flags) { return ::renameat2(fromFolder, from, toFolder, to, flags); },
        .link = [](int fromFolder, const char *from, int toFolder,
                   const char *to) { return ::linkat(fromFolder, from, toFolder, to, 0); },
        .unlink = [](int folder, const char *name) { return ::unlinkat(folder, name, 0); },
        .write = [](int fd, const void *data, size_t size) { return ::write(fd, data, size); },
        .sync = [](int fd) { return ::fdatasync(fd); },
    };
}

} // namespace pellam
