// Whether another program's window covers a whole screen: the island keeps out of full-screen films and games.
#pragma once

#include <QRect>

namespace pellam::FullScreenProbe {

// Reads the X11 window manager's stacking list: true when a visible window of another process is full-screen, or
// exactly covers `screen` (native pixels). False without X11 (Wayland, offscreen) or when the list can't be had.
// Main thread; copies the list once a call, so never per frame.
bool covers(const QRect &screen);

} // namespace pellam::FullScreenProbe
