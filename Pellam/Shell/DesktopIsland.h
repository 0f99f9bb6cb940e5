// The notch island of a normal run, over its own window and the desktop's clock, Do Not Disturb and pointer.
#pragma once

#include "Screens/Island/NotchIsland.h"

#include <memory>

namespace pellam {

class AppModel;
class IslandWindow;

// Main thread only. The island is made before the model, for its services; `attach` then hands it the model's parts,
// and once the QML engine exists `host` gives its window the view.
struct DesktopIsland
{
    DesktopIsland();

    // The parts of `model` the island reads and calls.
    static NotchIsland::Parts parts(AppModel &model);

    std::shared_ptr<NotchIsland> island;
    IslandWindow *window = nullptr;
};

} // namespace pellam
