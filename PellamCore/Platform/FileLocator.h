// Finds a moved file again by its identity: a bounded search of chosen folders, as Linux has no unprivileged
// look-up of a path by inode number.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"

#include <QList>

#include <functional>
#include <optional>

struct stat;

namespace pellam {

// How far a search goes: at most `entries` lstat calls, so one search stays short even over large folders.
struct SearchBounds
{
    int depth = 6;             // folder levels below each given folder (0: only the folders' own entries)
    qsizetype entries = 20000; // folder entries looked at, over all folders together; the search gives up beyond

    friend bool operator==(const SearchBounds &, const SearchBounds &) = default;
};

// Stateless; any thread. Blocking: run it on the thread pool. Never fails: what can't be read is passed over (and
// logged, unless it is simply gone).
namespace FileLocator {

// Where the file recorded as `identity` is now. `lastKnown` answers when that file is still there. Otherwise the
// folders are searched breadth first, nearest entries first, without following symbolic links or visiting a folder
// twice; a match needs the same device, inode number and size (FileIdentity::isSameFile), so a reused inode number
// never leads to an unrelated file; a file whose size changed since is not found either, which is better than the
// wrong one. Without an identity: `lastKnown` when something is there. Nothing when the file is not found within
// `bounds`.
std::optional<FileUrl> whereIsNow(const FileUrl &lastKnown, const std::optional<FileIdentity> &identity,
                                  const QList<FileUrl> &folders, SearchBounds bounds = {});

// The search alone.
std::optional<FileUrl> find(const FileIdentity &identity, const QList<FileUrl> &folders, SearchBounds bounds = {});

// The walk under both: shows `visit` each entry of the folders (lstat'ed, links not followed), breadth first, nearest
// entries first, never a folder twice, until it answers true or `bounds` end the walk. True when it answered true.
bool walk(const QList<FileUrl> &folders, SearchBounds bounds,
          const std::function<bool(const FileUrl &entry, const struct stat &status)> &visit);

} // namespace FileLocator

} // namespace pellam
