// Text recognition made ready once at start-up, before any file is read.
#pragma once

#include "Reading/Pictures/PictureServices.h"

#include <QCoroTask>

namespace pellam::PictureReading {

// Reads the lines of a small blank grey picture once and drops them. Its reading waits for the words lane like any
// reading that waits for the warm-up, and its answer marks the lane as answered, after which readings that don't wait
// are served and the lane's shorter limit applies; through the reader tool it also starts the tool. Called once by
// start-up and by the evaluation runs, from any thread with an event loop. Never fails and leaves no trace.
QCoro::Task<> warmUp(PictureServices services = PictureServices::standard());

} // namespace pellam::PictureReading
