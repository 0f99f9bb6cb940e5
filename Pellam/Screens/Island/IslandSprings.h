// The island's own springs, as Qt Quick animations take them.
#pragma once

#include <QEasingCurve>

namespace pellam::IslandSprings {

// pour (opening), speak (content), draw (closing), widen and narrow (the working stage).
enum Name : quint8 { pour, speak, draw, widen, narrow };

// How long the spring's animation runs, in milliseconds, and its curve. Pure; any thread.
int duration(Name spring);
QEasingCurve easing(Name spring);

} // namespace pellam::IslandSprings
