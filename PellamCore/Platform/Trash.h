// Handing files to the user's Trash (the freedesktop trash) and taking a file's record out of it once it is back.
#pragma once

#include "Foundation/FileUrl.h"

// Any thread; each call blocks on the disk. Nothing here deletes a file.
namespace pellam::Trash {

// Moves the file or folder into the Trash the desktop keeps for its drive and answers where it lies there, so the move
// can be recorded and taken back. Throws MoveFailure ("“a.pdf” couldn't be moved to the Trash: <reason>.") when it
// stays where it was, and also when it left but its place in the Trash is not known: such a move can't be recorded.
FileUrl move(const FileUrl &file);

// Removes the ".trashinfo" record of `inTrash` (a path under a Trash's "files" folder) once the file is no longer
// there, so the Trash stops listing a file that was put back. False when `inTrash` is not in a Trash, is still there,
// or has no record (a file starting "[Trash Info]") that could be removed; any other file is left alone.
bool forget(const FileUrl &inTrash);

} // namespace pellam::Trash
