// Tells the errno values that only say "nothing is there" from failures that deserve a log line.
#pragma once

#include <cerrno>

namespace pellam {

// Nothing at the path (ENOENT), or a part of the path that is no folder (ENOTDIR). Where absence is a normal
// answer these leave no log line; every other errno does.
inline bool meansAbsent(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace pellam
