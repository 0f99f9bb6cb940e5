// One change of the engine settings from a pane: the whole record written back with its fields edited.
#pragma once

#include "Model/Preferences.h"

#include "Records/PellamSettings.h"

#include <functional>

namespace pellam {

// Main thread only. Every call is exactly one write of the record, also when `edit` changes nothing, so the model
// saves it and compares it with the record as it was (and rescans only when naming changed).
inline void editSettings(Preferences &preferences, const std::function<void(PellamSettings &)> &edit)
{
    PellamSettings settings = preferences.settings();
    edit(settings);
    preferences.setSettings(settings);
}

} // namespace pellam
