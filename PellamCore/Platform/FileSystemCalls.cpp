// The real system calls behind FileSystemCalls.
#include "Platform/FileSystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace pellam {

FileSystemCalls FileSystemCalls::systemCalls()
{
    return {
        .rename = [](const char *from, const char *to,
                     unsigned flags) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags); },
        .link = [](const char *from, const char *to) { return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0); },
        .unlink = [](const char *path) { return ::unlinkat(AT_FDCWD, path, 0); },
        .write = [](int fd, const void *data, size_t size) { return ::write(fd, data, size); },
        .sync = [](int fd) { return ::fdatasync(fd); },
    };
}

} // namespace pellam
