// An open directory stream, closed when it goes out of scope: the one way the engine lists a folder's entries.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/Links.h"

#include <dirent.h>

#include <memory>

namespace pellam {

// Owns one DIR stream (or none). Move-only; any thread may use it, one at a time.
class FolderStream
{
public:
    // Opens the folder; a closed stream, with errno set, when it can't. Links::dontFollow refuses a symbolic link
    // at `folder` itself (ELOOP).
    static FolderStream open(const FileUrl &folder, Links links);

    bool isOpen() const { return m_stream != nullptr; }
    explicit operator bool() const { return isOpen(); }
    // The stream's descriptor, for fstat and fstatat; -1 when closed.
    int descriptor() const;
    const FileUrl &folder() const { return m_folder; }

    // The next entry's name as stored (not decoded), "." and ".." included; null at the end. A read error also
    // ends the stream and is logged.
    const char *next();

private:
    struct Close
    {
        void operator()(DIR *stream) const;
    };

    FileUrl m_folder;
    std::unique_ptr<DIR, Close> m_stream;
};

} // namespace pellam
