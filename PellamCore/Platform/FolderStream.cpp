// Directory streams opened through a descriptor, so that a link at the folder's place can be refused.
#include "Platform/FolderStream.h"

#include "Foundation/Logging.h"
#include "Platform/FileDescriptor.h"

#include <fcntl.h>

#include <cerrno>

namespace pellam {

FolderStream FolderStream::open(const FileUrl &folder, Links links)
{
    FolderStream stream;
    stream.m_folder = folder;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::dontFollow ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(folder.nativePath().constData(), flags));
    if (!fd)
        return stream;
    if (DIR *opened = ::fdopendir(fd.get())) {
        stream.m_stream.reset(opened);
        fd.release(); // closed with the stream now
    }
    return stream;
}

int FolderStream::descriptor() const
{
    return m_stream ? ::dirfd(m_stream.get()) : -1;
}

const char *FolderStream::next()
{
    if (!m_stream)
        return nullptr;
    errno = 0;
    if (const dirent *entry = ::readdir(m_stream.get()))
        return entry->d_name;
    if (const int error = errno)
        qCWarning(logPlatform) << "Folder" << m_folder.path() << "not read to its end:" << qt_error_string(error);
    return nullptr;
}

void FolderStream::Close::operator()(DIR *stream) const
{
    ::closedir(stream);
}

} // namespace pellam
