// Work nobody waits on at once runs below the window: a lower CPU priority for the calling thread.
#pragma once

namespace pellam::ThreadPriority {

// The nice value work in the background runs at; the window's thread keeps the process's own (normally 0).
constexpr int backgroundNice = 10;

// Lowers the calling thread (on Linux the policy and the nice value belong to each thread) to the batch policy, and
// to nice 10 unless it already runs lower; threads it starts from then on inherit both. Without privileges this
// can't be undone. What Linux refuses leaves one log line in "pellam.async", and the thread runs on as it was. Any
// thread.
void lowerCurrentThread();

} // namespace pellam::ThreadPriority
