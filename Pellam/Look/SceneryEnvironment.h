// What the seasonal scenery reads from an item's EnvironmentValues: its season, appearance and motion switches.
#pragma once

#include "Look/Seasons.h"

namespace pellam {

class EnvironmentValues;

// Each takes the item's attached values, or none before the item is complete (then the defaults: spring, the
// desktop's appearance, motion as the desktop asks). Main thread.
namespace SceneryEnvironment {
// The season drawn; spring for `automatic`, an unknown name or no environment.
Season season(const EnvironmentValues *environment);
bool dark(const EnvironmentValues *environment);
// The desktop asks for less motion, or EnvironmentValues.animationsOff holds.
bool still(const EnvironmentValues *environment);
bool quick(const EnvironmentValues *environment);
} // namespace SceneryEnvironment

} // namespace pellam
