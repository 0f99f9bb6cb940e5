// The system calls that change names and write copies and records, gathered so that tests can make one of them fail.
#pragma once

#include <sys/types.h>

#include <functional>

namespace pellam {

// Each call behaves like the system call it stands for: 0 (or a byte count) on success, -1 with errno set on failure.
// Names are single names in the folders whose descriptors come with them, in the file system's encoding.
// systemCalls() gives the real ones; a test replaces one member.
struct FileSystemCalls
{
    // renameat2(fromFolder, from, toFolder, to, flags)
    std::function<int(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)> rename;
    // linkat(fromFolder, from, toFolder, to, 0): never follows a symbolic link, never replaces
    std::function<int(int fromFolder, const char *from, int toFolder, const char *to)> link;
    // unlinkat(folder, name, 0)
    std::function<int(int folder, const char *name)> unlink;
    // write(fd, data, size), used for the data of a copy and the lines of the move journal
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    // fdatasync(fd), used for the move journal
    std::function<int(int fd)> sync;

    static FileSystemCalls systemCalls();
};

} // namespace pellam
