// One report of the watcher: which watched folder changed, and which of its files.
#pragma once

#include "Foundation/FileUrl.h"

#include <QSet>

#include <optional>

namespace pellam {

// A plain value, made once per report and handed to whoever reads the folder again.
struct FolderChange
{
    FileUrl folder;
    // The files that changed; none when all of the folder must be read again.
    std::optional<QSet<FileUrl>> files;

    friend bool operator==(const FolderChange &, const FolderChange &) = default;
};

} // namespace pellam
