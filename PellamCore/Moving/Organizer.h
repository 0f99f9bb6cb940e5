// The only code that renames and moves the user's files when they are sorted, and puts them back on undo.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/PlaceNumbers.h"
#include "Platform/FileLocator.h"
#include "Platform/FileMover.h"
#include "Platform/MoveFailure.h"
#include "Records/HistoryEntry.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <optional>

// Stateless: every operation is synchronous and blocking (run it on the thread pool); calls on different files may
// run at once. Nothing here replaces or deletes a file: names come from NameBuilder::uniqueURL() and every
// move goes through FileMover, which refuses to replace. The process-wide MoveJournal::current() is written when set.
//
// The place checked is the place written: a call holds the folder it moves within open from its start to its end
// (HeldFolder) and makes every move relative to it, reaching the source's folder and making and opening the
// destination's folders one name at a time, never through a link. A folder that is a link, or that was moved away or
// replaced meanwhile, fails the move (MoveError::folderIsLink or folderReplaced) instead of sending the file elsewhere.
// Undo holds the deepest folder that holds both of an entry's places the same way.
//
// Failures are thrown: PellamError::missing (the file that was not found), or a MoveFailure whose code() is the
// system's errno or a MoveError and whose what() is the sentence for the user. The failure leaves the file where the
// move layer left it: at its old place, except as Applied::sourceKept says.
namespace pellam::Organizer {

// A move across drives whose copy is in place but whose original could not be removed: the file is at both
// places. code() is the reason; what() is one sentence for the user that says so.
class SourceKept : public MoveFailure
{
public:
    using MoveFailure::MoveFailure;
};

// A move not made because its journal line could not be written and synced: the drive of the support folder is
// full, read-only or otherwise refuses. Every later move would fail alike, so the caller stops the batch and shows
// what(), one sentence that names the file and the reason.
class NotRecorded : public MoveFailure
{
public:
    using MoveFailure::MoveFailure;
};

// What apply() did.
struct Applied
{
    // The change, to be added to the history by the caller (also when `sourceKept` is set).
    HistoryEntry entry;
    // Set when the original stayed behind: the entry records the copy, so the user can undo it like any other
    // change. The caller adds the entry and reports this with the files that were not sorted cleanly.
    std::optional<SourceKept> sourceKept;
};

// What became of one proposal of a group: applied, or the failure apply() would have thrown for it.
struct Attempt
{
    std::optional<Applied> applied;
    std::exception_ptr failure;
};

// What became of one entry of a group undo: the place its file went back to, or the failure undo() would have thrown.
struct Returned
{
    std::optional<FileUrl> place;
    std::exception_ptr failure;
};

// The most moves or undos whose journal lines share one sync.
inline constexpr qsizetype changesPerSync = 256;

// The identity an entry records: the inode number and, when it fits 32 signed bits, the file system's st_dev.
struct Identity
{
    std::optional<quint64> fileID;
    std::optional<qint32> device;

    friend bool operator==(const Identity &, const Identity &) = default;
};

// What preflight() reads of a folder's file system; a value that could not be read is absent.
struct Volume
{
    std::optional<bool> readOnly;     // statvfs ST_RDONLY
    std::optional<quint64> available; // bytes an unprivileged user may still write
    bool writable = true;             // access(W_OK) on the folder

    // Never fails: what can't be read stays absent.
    static Volume of(const FileUrl &folder);

    friend bool operator==(const Volume &, const Volume &) = default;
};

// Below this many free bytes a drive counts as almost full.
inline constexpr quint64 almostFull = 50'000'000;

// Carries out one proposal: the first free name taken, the destination folder made, the file moved, then the
// tag and comment written as the settings say. The new name must be one safe name (not empty, "." or "..", no "/",
// not hidden, no control character, at most 255 bytes) and the destination folder must lie within `within`, the
// folder being sorted or the one the user chose (by default the folder that holds the file); otherwise MoveFailure
// (MoveError::unsafeName or outsideFolder) and nothing changes. Names and folders may come from file contents.
//
// The journal line is written and synced before the move (so that a crash right after the move cannot leave it
// unrecorded); when it can't be, NotRecorded and nothing moves. It is withdrawn when the move fails with the file
// still in its place; start-up replay keeps a line only when a file is at its `to`. When the file got a new inode
// on the way (another drive, or a mount of the same one) a second line records it as it is now. Throws when the
// source is gone (nothing changed), the folder can't be made, or the move fails.
[[nodiscard]] Applied apply(const Proposal &proposal, const QUuid &batch, const PellamSettings &settings,
                            const FileMover &mover = FileMover(), const FileUrl &within = {});

// Carries out a group of proposals in order, each as apply() would at its turn, with the journal lines of the whole
// group written with one sync before its first move instead of one sync for each. Targets are foreseen for the group
// (two files wanting one name get two names) and looked at again just before each move: where the disk changed
// meanwhile (a move of the group failed, another file took the name), that move gets the target apply() would give
// it, journalled on its own. Lines of moves not made are withdrawn. When the group's lines can't be written and
// synced, nothing moves: the first proposal ready to move fails with NotRecorded.
//
// `done` gets each proposal's index and attempt as soon as it is over, in order. The group ends early after a
// NotRecorded attempt, or when `stopped` answers true; it is asked before each proposal but the first. At most
// changesPerSync proposals make a group; more are carried out as several. A caller that splits one run into several
// calls hands each the run's `numbers`, so names many files want stay as cheap as new ones.
void apply(const QList<Proposal> &proposals, const QUuid &batch, const PellamSettings &settings, const FileMover &mover,
           const FileUrl &within, const std::function<bool()> &stopped,
           const std::function<void(qsizetype, Attempt)> &done, PlaceNumbers *numbers = nullptr);

// Sets each proposal's file aside into the Trash of its drive (Trash::reserve), in order, as one journalled group of
// at most changesPerSync files at a time, as the group apply() does: the places are taken and their "made" lines
// written with one sync before the group's first move, so that a crash at any point leaves every file in the Trash
// with its line. Only the proposal's file and summary count; the entry carries no category, and the identity read
// before the move, which the Trash keeps on the file's drive. A file that can't go is that proposal's failure, in
// the Trash's words; its place is given back and its line withdrawn. NotRecorded, `stopped` and `done` as apply().
void trash(const QList<Proposal> &proposals, const QUuid &batch, const FileMover &mover,
           const std::function<bool()> &stopped, const std::function<void(qsizetype, Attempt)> &done);

// The file at `to` is still the one an entry moved when it has the same device and inode number, whatever its size,
// since the user may have edited it. Inode numbers are reused, though: when the size differs too, the file counts
// only when it was born well before the move, which a newcomer given the number can't have been (a copy made on
// another drive is born with the move, so an edited one is not recognised). Without a recorded inode the size
// decides, and without either anything there counts.
//
// Puts the file of `entry` back at its `from`, or at the first free numbered variant when another file has that
// name now, and answers where it went. The file at `to` must still be the one that was moved: otherwise, or when
// nothing is there, PellamError::missing(to) and nothing changes. Does not change the entry; the caller marks it
// undone and saves the history. Throws SourceKept when the file came back across drives but its copy could not leave
// `to`. The journal's "undone" line is written before the move and withdrawn when the undo fails, SourceKept included.
[[nodiscard]] FileUrl undo(const HistoryEntry &entry, const FileMover &mover = FileMover());
// undo() of each entry in order, never throwing; the "undone" lines of up to changesPerSync entries at a time share
// one sync.
[[nodiscard]] QList<Returned> undo(const QList<HistoryEntry> &entries, const FileMover &mover = FileMover());

// Where the file of `entry` is now: `to` while the moved file is there (as undo() tells it), else a bounded search
// of the entry's two folders and `watched` for the same device, inode and size; the size tells the file apart from
// any later holder of a reused number. Without a recorded identity and size: `to` when anything is there. Nothing
// when not found.
std::optional<FileUrl> whereIsNow(const HistoryEntry &entry, const QList<FileUrl> &watched = {},
                                  SearchBounds bounds = {});

// Why `folder` can't take moves, in one sentence, or nothing when it can: its drive, then the drive of the support
// folder (the current journal's), which must take the journal's lines. The second form is the seam for tests.
std::optional<QString> preflight(const FileUrl &folder);
std::optional<QString> preflight(const FileUrl &folder, const Volume &volume,
                                 const std::optional<Volume> &support = std::nullopt);

// The move layer, as apply() and undo() use it.
[[nodiscard]] MoveOutcome move(const FileUrl &source, const FileUrl &destination, const FileMover &mover = FileMover());
[[nodiscard]] MoveOutcome copyThenRemove(const FileUrl &source, const FileUrl &destination,
                                         const FileMover &mover = FileMover());
bool onSameDrive(const FileUrl &first, const FileUrl &second);
// Both absent when nothing is at `url`.
Identity identity(const FileUrl &url);
Identity identity(const FileIdentity &file);

} // namespace pellam::Organizer
