// Where short-lived private files go: the user's own runtime folder.
#pragma once

#include <QString>

namespace pellam::RuntimeFolder {

// $XDG_RUNTIME_DIR when it is set to an absolute path of a folder (the user's alone, on memory, emptied at logout),
// else the temporary folder. Any thread; read from the environment on each call; never fails.
QString path();

} // namespace pellam::RuntimeFolder
