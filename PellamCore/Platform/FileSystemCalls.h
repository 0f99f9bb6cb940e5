// The system calls that change names and write copies and records, gathered so that tests can make one of them fail.
#pragma once

#include <sys/types.h>

#include <functional>

namespace pellam {

// Each call behaves like the system call it stands for: 0 (or a byte count) on success, -1 with errno set on failure.
// Paths are absolute, in the file system's encoding. systemCalls() gives the real ones; a test replaces one member.
struct FileSystemCalls
{
    // renameat2(AT_FDCWD, from, AT_FDCWD, to, flags)
    std::function<int(const char *from, const char *to, unsigned flags)> rename;
    // linkat(AT_FDCWD, from, AT_FDCWD, to, 0): never follows a symbolic link, never replaces
    std::function<int(const char *from, const char *to)> link;
    // unlinkat(AT_FDCWD, path, 0)
    std::function<int(const char *path)> unlink;
    // write(fd, data, size), used for the data of a copy and the lines of the move journal
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    // fdatasync(fd), used for the move journal
    std::function<int(int fd)> sync;

    static FileSystemCalls systemCalls();
};

} // namespace pellam
