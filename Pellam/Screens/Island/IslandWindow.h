// The window that carries the notch island: frameless, see-through, above everything at the top centre of the screen
// under the pointer, never taking the focus, and letting clicks through except over the open island.
#pragma once

#include "Screens/Island/IslandPanel.h"

#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QScreen;

namespace pellam {

class NotchIsland;

// Made by the shell before the island; `host` gives it the island's view once the QML engine exists (until then it
// can't be prepared). Main thread only. On X11 (and XWayland) it asks the window manager to keep it above, on every
// desktop and out of the taskbar and pager; on pure Wayland nothing can place it, and it says so (`placeable`).
// A view the engine can't make is a programming error: it stops the program with the engine's errors.
class IslandWindow final : public QObject, public IslandPanel
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 760;
    static constexpr int panelHeight = 230;

    IslandWindow();
    ~IslandWindow() override;

    void host(QQmlEngine &engine, NotchIsland &island);
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *view() const { return m_view; }

    // The screen's top as the island takes it: the developer switch QUILLORY_SCREEN_TOP when set and well formed,
    // else no notch over the height of the desktop's top panel (32 points when it has none).
    static ScreenTop measure(const QScreen &screen);

    // IslandPanel
    bool placeable() const override;
    std::optional<ScreenTop> prepare() override;
    QRectF frame() const override;
    void orderFront() override;
    void orderOut() override;
    void setTakesPointer(bool takes) override;
    bool covered() override;
    void setFaded(bool faded, bool instantly) override;

private:
    void keepAbove();

    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_view = nullptr;
    bool m_made = false;
};

} // namespace pellam
