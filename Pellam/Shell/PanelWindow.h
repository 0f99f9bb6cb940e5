// The tray panel's window: frameless, see-through and above the others, placed by the tray icon, or at the top right
// of the screen when the icon's place is unknown.
#pragma once

#include "Screens/Panel/MenuBarPanel.h"

#include <QObject>
#include <QRect>
#include <QSize>

#include <QElapsedTimer>

#include <chrono>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace pellam {

class EnvironmentValues;
class AppModel;

// Made by the application with the panel's rules and a QML engine, both of which must outlive it; it owns its
// window and the panel's item, made at once and hidden. Main thread only. A panel item the engine can't make is a
// programming error (the module is built into the application): it stops the program with the engine's errors.
class PanelWindow : public QObject
{
    Q_OBJECT

public:
    // Room between the window and the screen's edges or the icon.
    static constexpr int gap = 4;
    static constexpr std::chrono::milliseconds clickSpell{300};

    PanelWindow(MenuBarPanel &panel, QQmlEngine &engine, QObject *parent = nullptr);
    // The parts of `model` the panel reads.
    static MenuBarPanel::Parts panelParts(AppModel &model);
    ~PanelWindow() override;

    // Where a window of `size` goes: centred under the icon (over it when the icon sits in the lower half of the
    // screen), kept inside `screen`; at the top right of `screen` when `icon` is empty. Pure.
    static QRect place(QSize size, QRect icon, QRect screen);

    // Shows the panel near `icon` (empty: place unknown), its counts worked out again, and activates it.
    void open(QRect icon);
    // Opens a closed panel, closes an open one. A panel that closed as the click on the icon took the focus away
    // (within `clickSpell`) stays closed: that click meant to close it.
    void toggle(QRect icon);
    // Hides the window (also when the panel asks); nothing happens when it is hidden already.
    void closeMenu();
    bool isOpen() const;

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *content() const { return m_content; }
    // The values the panel is drawn with (appearance, motion), set by whoever follows the model's preferences.
    EnvironmentValues *environment() const;

signals:
    void openChanged();

private:
    void fitToContent();

    MenuBarPanel &m_panel;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_content = nullptr;
    // The window was active since it opened: losing that closes it, as a menu does.
    bool m_wasActive = false;
    // Runs from the moment the panel last closed by losing the focus.
    QElapsedTimer m_leftAt;
};

} // namespace pellam
