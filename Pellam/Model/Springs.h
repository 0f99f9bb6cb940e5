// How a part runs a change so that the signals it emits carry a named spring of the look.
#pragma once

#include <functional>

namespace pellam {

// Runs `change` at once, its signals carrying `spring` (a name among Studio.springs) for the views to animate with.
// Main thread, like the changes it runs.
using Springs = std::function<void(const char *spring, const std::function<void()> &change)>;

} // namespace pellam
