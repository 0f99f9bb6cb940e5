// What the notch island asks of the window that carries it.
#pragma once

#include "Platform/ScreenTop.h"

#include <QRectF>

#include <optional>

namespace pellam {

// The real one is IslandWindow; tests give their own. Main thread only.
class IslandPanel
{
public:
    virtual ~IslandPanel() = default;
    // Whether the desktop lets the panel be placed at all (not on pure Wayland).
    virtual bool placeable() const = 0;
    // Makes or moves the panel onto the screen under the pointer and measures that screen's top; none when a
    // full-screen window of another program covers that screen or there is no screen (the panel is then untouched).
    virtual std::optional<ScreenTop> prepare() = 0;
    // The panel's frame in global coordinates (y down); empty before it is made.
    virtual QRectF frame() const = 0;
    // Brings the panel to the front without activating the application; takes it off screen.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Takes pointer events (only while the pointer is over the open island) or lets them through.
    virtual void setTakesPointer(bool takes) = 0;
    // A full-screen window of another program covers the panel's screen now.
    virtual bool covered() = 0;
    // Fades the panel out (a full-screen window came) or back in; `instantly` without the fade.
    virtual void setFaded(bool faded, bool instantly) = 0;
};

} // namespace pellam
