// The reader tool's whole run: its own environment, the ready line, then one answer for every request until input ends.
#pragma once

#include "ReadingWorkers.h"

namespace pellam::reader {

// Runs the tool over standard input and output, reading every picture with `read` (readPicture() in the tool the
// application starts). Called by main alone, first thing: it may start the process again with the tool's own
// environment. Lowers the tool's CPU priority below the application's window. Never returns: the process ends with
// status 0 when its input ends or its writer closes it, leaving readings under way unanswered.
[[noreturn]] void run(PictureReader read);

} // namespace pellam::reader
