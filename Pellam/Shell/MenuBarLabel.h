// The tray icon, present for the application's whole life: it opens and closes the panel, carries out the model's
// requests for the main window, and keeps the launcher badge at the number of waiting proposals.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace pellam {

class AppModel;
class PanelWindow;

// Made by main() after the model and kept until the process ends; the model, and the panel window when given, must
// outlive it. Main thread only. Nothing fails towards the caller: without a system tray (or a main window to show)
// it still follows the model and leaves one log line.
class MenuBarLabel : public QObject
{
    Q_OBJECT

public:
    // What the label stands on; tests give their own.
    struct Services
    {
        // The main window and the Settings window, each shown and raised on every request for it (made on first use);
        // none leaves the request unanswered.
        std::function<QWindow *()> mainWindow = [] { return nullptr; };
        std::function<QWindow *()> settingsWindow = [] { return nullptr; };
        // Shows the count on the launcher entry and the window icon.
        std::function<void(int count)> badge;
        // Brings a shown window to the front with the focus (through xdg-activation on Wayland).
        std::function<void(QWindow *)> activate = [](QWindow *window) { window->requestActivate(); };
        // Whether the desktop has a tray to put the icon in.
        bool trayAvailable = false;

        // A normal run's: the launcher badge over the session bus and the desktop's tray, if any.
        static Services standard(std::function<QWindow *()> mainWindow, std::function<QWindow *()> settingsWindow);
    };

    MenuBarLabel(AppModel &model, Services services, QObject *parent = nullptr);
    ~MenuBarLabel() override;

    // The panel the icon opens and closes; none leaves clicks unanswered.
    void setPanel(PanelWindow *panel) { m_panel = panel; }
    // What a click on the icon does: the panel opens near the icon, or closes when it is open.
    void click();
    // The icon in the tray; none when the desktop has no tray.
    QSystemTrayIcon *tray() const { return m_tray.get(); }

    // The blossom mark in one colour: white for a dark panel, black for a light one.
    static QIcon mark(bool darkPanel);

private:
    void bringForward(QWindow *window);
    void showBadge();

    AppModel &m_model;
    Services m_services;
    QPointer<PanelWindow> m_panel;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    // The count the badge was last given: the states tell on every assignment, the badge only on a change.
    int m_badged = 0;
};

} // namespace pellam
