// Faking the *at system calls of FileSystemCalls by whole paths, as the tests name files.
#pragma once

#include "Platform/FileSystemCalls.h"

#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

#include <climits>

namespace pellam::test {

// The path a name in a folder descriptor stands for now; `name` alone for AT_FDCWD.
inline QByteArray pathAt(int folder, const char *name)
{
    if (folder == AT_FDCWD)
        return name;
    char path[PATH_MAX];
    const ssize_t size =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(folder)).constData(), path, sizeof path);
    return size < 0 ? QByteArray(name) : QByteArray(path, size) + '/' + name;
}

using RenameByPath = std::function<int(const char *from, const char *to, unsigned flags)>;
using LinkByPath = std::function<int(const char *from, const char *to)>;
using UnlinkByPath = std::function<int(const char *path)>;

// A call as a test fakes it, taking paths; the paths it is given name the same files as the folders and names.
inline RenameByPath byPaths(decltype(FileSystemCalls::rename) call)
{
    return
        [call](const char *from, const char *to, unsigned flags) { return call(AT_FDCWD, from, AT_FDCWD, to, flags); };
}
inline LinkByPath byPaths(decltype(FileSystemCalls::link) call)
{
    return [call](const char *from, const char *to) { return call(AT_FDCWD, from, AT_FDCWD, to); };
}
inline UnlinkByPath byPaths(decltype(FileSystemCalls::unlink) call)
{
    return [call](const char *path) { return call(AT_FDCWD, path); };
}

// A fake taking paths, made into the call the mover makes.
inline decltype(FileSystemCalls::rename) atFolders(RenameByPath fake)
{
    return [fake](int fromFolder, const char *from, int toFolder, const char *to, unsigned flags) {
        return fake(pathAt(fromFolder, from).constData(), pathAt(toFolder, to).constData(), flags);
    };
}
inline decltype(FileSystemCalls::link) atFolders(LinkByPath fake)
{
    return [fake](int fromFolder, const char *from, int toFolder, const char *to) {
        return fake(pathAt(fromFolder, from).constData(), pathAt(toFolder, to).constData());
    };
}
inline decltype(FileSystemCalls::unlink) atFolders(UnlinkByPath fake)
{
    return [fake](int folder, const char *name) { return fake(pathAt(folder, name).constData()); };
}

} // namespace pellam::test
