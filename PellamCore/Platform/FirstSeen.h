// When each file was first seen in its folder, kept across runs: the Linux stand-in for a file's date added, which
// tags, comments, edits and mode changes don't move as they move the status-change time.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTime.h"

#include <QHash>
#include <QSet>

#include <mutex>
#include <optional>

namespace pellam {

// One registry per process (shared()); the folder watcher feeds it, the file inspector reads it. Sightings are kept
// by path with the file's device and inode number, and count only for that same file: a file born after its
// sighting, or with another number, is another file that took the path while nobody watched.
//
// Its store ("first-seen.json" in the support folder) is read by use() and replaced whole, atomically, by save().
// Every member may be called from any thread; use() and save() block on the disk. Failure: a store that can't be
// read, or sightings in it that don't decode, are logged and left out; a save that fails is logged, and the next
// save writes everything.
class FirstSeen
{
public:
    static constexpr auto fileName = "first-seen.json";

    // A plain value: the file seen and when.
    struct Sighting
    {
        quint64 device = 0;
        quint64 inode = 0;
        FileTime when;
    };

    static FirstSeen &shared();

    // Points the registry at its store (none: memory only) and puts what the store holds in place of the sightings.
    void use(const std::optional<FileUrl> &store);
    // Records the file at `file`, with its `status`, as seen at its status-change time, unless a sighting of this
    // same file there is as early.
    void note(const FileUrl &file, const FileStatus &status);
    // Drops the file's sighting (it left the folder).
    void forget(const FileUrl &file);
    // Drops the sightings of the files directly inside `folder` other than `present`.
    void keepOnly(const FileUrl &folder, const QSet<FileUrl> &present);
    // When the file at `file`, with its `status`, was first seen there; nothing when it never was.
    std::optional<FileTime> firstSeen(const FileUrl &file, const FileStatus &status) const;
    // Writes the store when a sighting changed since the last write.
    void save();

private:
    static bool isOf(const Sighting &sighting, const FileStatus &status);

    std::mutex m_writing;       // one save at a time; taken before m_mutex
    mutable std::mutex m_mutex; // guards the fields below
    std::optional<FileUrl> m_store;
    QHash<FileUrl, Sighting> m_sightings;
    bool m_changed = false; // a sighting changed since the last write
};

} // namespace pellam
