// Where a file the system made for the user is put once it is finished: its name, or the first free one beside it.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileMover.h"

namespace pellam::FreePlace {

// Moves the finished file `finished` (a hidden temporary in the folder of `wanted`) to `wanted` or, when anything has
// that name (a file the user keeps there, a folder), to the first free numbered variant ("Trip journal 2.pdf"), and
// answers where it went. Never replaces: a name taken between the look and the move is passed over for the next.
// Blocks; any thread. Throws MoveFailure when the move fails for another reason; `finished` then stays where it was.
[[nodiscard]] FileUrl take(const FileUrl &finished, const FileUrl &wanted, const FileMover &mover = FileMover());

} // namespace pellam::FreePlace
