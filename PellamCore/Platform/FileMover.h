// Moves and renames one file of the user's without ever replacing another file: the layer under the organizer.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileSystemCalls.h"
#include "Platform/HeldFolder.h"

#include <QString>

#include <optional>
#include <system_error>

namespace pellam {

// What a move did.
struct MoveOutcome
{
    // The file at its new place, read right after the move.
    FileIdentity identity;
    // Empty for a whole move. Set only after a move to another drive whose copy is in place but whose original could
    // not be removed (the reason): the file is then at both places. The caller records the move like any other, so the
    // user sees it and can undo it; nothing is left untracked.
    std::error_code sourceKept;

    bool keptSource() const { return static_cast<bool>(sourceKept); }

    friend bool operator==(const MoveOutcome &, const MoveOutcome &) = default;
};

// Every name change is renameat2(RENAME_NOREPLACE); where the file system refuses the flag (EINVAL, ENOSYS) a file
// gets link + unlink instead, which never replaces either, and a folder is not moved. A plain rename, which would
// replace, is never used. Names are compared byte for byte: on Linux "Invoice.pdf" and "invoice.pdf" are two files.
//
// Every call is made relative to the descriptors of held folders (HeldFolder), never through a path: a move lands in
// the folder that was opened or fails. Before it changes anything a move checks that both folders still stand at their
// paths; one that was moved away or replaced (by a link to another place, say) fails the move with
// MoveError::folderReplaced, so that the file's recorded place stays true.
//
// Holds only the system calls it uses (replaceable for tests); const, so any thread may call it, and calls on different
// files may run at once. Every call blocks: run it on the thread pool. Failures are MoveFailure, whose code() is the
// system's errno (ENOENT when the source or the destination's folder is gone, EEXIST when the destination name is
// taken) or a MoveError (folderIsLink, folderReplaced among them), and whose what() is the sentence for the user.
class FileMover
{
public:
    // The hidden names a move gives a file for a moment, followed by a fresh UUID in upper case: during a change of
    // letter case (beside the file) and during a copy to another drive (beside the destination).
    static constexpr auto renamingPrefix = ".pellam-";
    static constexpr auto copyingPrefix = ".quillory-copy-";
    enum class Temporary { renaming, copying };

    FileMover() : FileMover(FileSystemCalls::systemCalls()) {}
    explicit FileMover(FileSystemCalls calls) : m_calls(std::move(calls)) {}

    // Moves or renames `source` to `destination`, whose folder must exist. The same path: nothing happens. A change of
    // letter case only (isCaseOnlyChange) passes through a temporary ".pellam-" name in the folder and ends either at
    // the new name or, when that fails, back at the old one; should even the way back fail, the error's sentence names
    // the temporary. Across drives: copyThenRemove().
    [[nodiscard]] MoveOutcome move(const HeldPlace &source, const HeldPlace &destination) const;
    // move() between the two folders, each opened here: neither may be a link.
    [[nodiscard]] MoveOutcome move(const FileUrl &source, const FileUrl &destination) const;

    // The move to another drive: a verified copy under ".quillory-copy-<UUID>" in the destination's folder, put at the
    // destination without replacing, the folder flushed, then the original removed once it is checked to be the file
    // that was copied. Until the copy is in place a failure leaves the source as it was and no copy behind; afterwards
    // see MoveOutcome::sourceKept. Only plain files: anything else fails with MoveError::notAFile.
    [[nodiscard]] MoveOutcome copyThenRemove(const HeldPlace &source, const HeldPlace &destination) const;
    [[nodiscard]] MoveOutcome copyThenRemove(const FileUrl &source, const FileUrl &destination) const;

    // Both in the same folder (the same folder path), names equal once put in lower case, and not canonically equal as
    // they are. On Linux folders whose paths differ in letter case are different folders.
    static bool isCaseOnlyChange(const FileUrl &source, const FileUrl &destination);
    // True when both paths lie on one file system and one mount (where the kernel tells mounts apart), or when either
    // can't be read: a rename between them keeps the inode.
    static bool onSameDrive(const FileUrl &first, const FileUrl &second);
    // Which temporary a file name is, exactly as a move makes it; nothing for any other name.
    static std::optional<Temporary> temporaryOf(const QString &fileName);
    // A name is free when nothing is there (not even a dangling link), or when what is there is the file `moving`
    // names (same device and inode). Another file whose name differs only in letter case is not the moving file.
    static bool isFree(const FileUrl &candidate, const std::optional<FileUrl> &moving = std::nullopt);

private:
    int place(const HeldPlace &from, const HeldPlace &to, bool isFolder) const;
    MoveOutcome renameThroughTemporary(const HeldPlace &source, const HeldPlace &destination,
                                       const FileIdentity &before, bool isFolder) const;
    MoveOutcome finishCopy(const HeldPlace &source, const HeldPlace &destination, const FileIdentity &copied,
                           const FileIdentity &copy) const;

    FileSystemCalls m_calls;
};

} // namespace pellam
