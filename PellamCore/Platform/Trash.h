// Handing files to the user's Trash (the freedesktop trash) and taking a file's record out of it once it is back.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileMover.h"
#include "Platform/HeldFolder.h"
#include "Platform/MoveFailure.h"

#include <system_error>

// Any thread; each call blocks on the disk. Nothing here deletes a file the user keeps, nor replaces one.
//
// The Trash of a file is the one on its drive: the user's own ("Trash" in the data folder) when it is on that drive,
// else the drive's ".Trash/UID" (a sticky ".Trash" folder made by an administrator) or ".Trash-UID" (made as needed)
// at the top of the drive. A file never goes to a Trash on another drive: that would be a copy.
namespace pellam::Trash {

// A name taken in a Trash for one file: its ".trashinfo" record is written in "info", and nothing is yet at `file` in
// "files". A plain value; both folders stay held while it lives.
struct Place
{
    HeldPlace file;
    HeldPlace record;

    FileUrl url() const { return file.url(); }
};

// Finds the Trash for `file`, makes its folders as needed and takes the first free name there, the file's own or a
// numbered one ("Letter 2.pdf"), by writing its record. Throws MoveFailure ("“a.pdf” couldn't be moved to the Trash:
// <reason>.") when the file is not there or no Trash on its drive can take it; nothing is left behind then.
[[nodiscard]] Place reserve(const FileUrl &file);

// Moves `file` to the place reserve() took for it and answers what the move did. On failure the record is taken back
// and the failure thrown, in the same words as reserve()'s; the file then stays where it was.
MoveOutcome moveInto(const Place &place, const FileUrl &file, const FileMover &mover = FileMover());

// Takes back the record of a place whose file did not go in; a failure is logged only.
void release(const Place &place);

// reserve() then moveInto(): the file or folder in the Trash, answering where it lies there.
FileUrl move(const FileUrl &file);

// The sentence of a file that stays where it was.
MoveFailure failure(const FileUrl &file, std::error_code reason);

// Removes the ".trashinfo" record of `inTrash` (a path under a Trash's "files" folder) once the file is no longer
// there, so the Trash stops listing a file that was put back. False when `inTrash` is not in a Trash, is still there,
// or has no record (a file starting "[Trash Info]") that could be removed; any other file is left alone.
bool forget(const FileUrl &inTrash);

} // namespace pellam::Trash
