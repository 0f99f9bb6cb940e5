// The private folder one tax pack is put together in, removed with everything in it when the pack is done.
#pragma once

#include "Foundation/FileUrl.h"

namespace pellam {

// "QuilloryTaxPack-" + a new upper-case UUID, made with mode 0700 in $XDG_RUNTIME_DIR (else the temporary folder):
// the copies of bank statements and tax papers stay the user's alone, and mkdir(2) never takes over a folder or link
// someone put there first. Owned by one call on one thread; removed by the destructor on every path, a failure to
// remove ignored.
class WorkFolder
{
public:
    // Throws std::system_error with the system's reason when the folder cannot be made.
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const FileUrl &url() const { return m_url; }

private:
    FileUrl m_url;
};

} // namespace pellam
