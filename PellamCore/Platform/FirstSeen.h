// When the folder watcher first saw each file: the Linux stand-in for a file's date added to its folder.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileTime.h"

#include <QHash>

#include <mutex>
#include <optional>

namespace pellam {

// One registry per process (shared()); the folder watcher feeds it, the file inspector reads it. Every member may
// be called from any thread. Sightings are kept by path: a file moved away is forgotten by its watcher, and one
// moved in is seen anew.
class FirstSeen
{
public:
    static FirstSeen &shared();

    // Records `when` as the file's first sighting unless an earlier one is already recorded.
    void note(const FileUrl &file, FileTime when);
    // Drops the file's sighting (it left the folder).
    void forget(const FileUrl &file);
    // The first sighting, or nothing when the file was never seen.
    std::optional<FileTime> firstSeen(const FileUrl &file) const;

private:
    mutable std::mutex m_mutex;
    QHash<FileUrl, FileTime> m_sightings;
};

} // namespace pellam
