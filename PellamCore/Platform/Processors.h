// How many processors this process may run on, for the engine's and the application's reading lanes.
#pragma once

namespace pellam {

// The processors this process may run on (sched_getaffinity); at least 1. Any thread may call; never fails.
int activeProcessors();

} // namespace pellam
