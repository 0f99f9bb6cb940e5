// The application's own menu commands: the update check, quitting, the help items, "Undo Last Sort" and the "Go"
// menu.
#pragma once

#include "Model/SidebarItem.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace pellam {

class AppModel;

// One per main window, made by the shell and handed to the window, whose menu items call it. None of the commands
// brings the window forward except the tour. Main thread only; a link the desktop can't open leaves one log line.
class AppCommands : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        // Opens a link with the desktop's default handler.
        std::function<bool(const QUrl &)> open;
        // "Check for Updates…".
        std::function<void()> checkForUpdates;
        // The one-minute tour from its first step, the main window brought forward.
        std::function<void()> startTour;
        // Ends the application through its quit handling (the saves first).
        std::function<void()> quit;

        // The desktop's handler, the package manager's answer, the tour's stand-in until the tour exists, and the
        // event loop's end.
        static Services standard(AppModel &model);
    };

    AppCommands(AppModel &model, Services services, QObject *parent = nullptr);

    Q_INVOKABLE void checkForUpdates();
    // "Quit Quillory".
    Q_INVOKABLE void quit();
    // The Settings window, on the pane shown last.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void takeTheTour();
    Q_INVOKABLE void openWebsite();
    // A mail to the support address with the product's name as its subject.
    Q_INVOKABLE void emailSupport();
    // On a folder's page, undoes that folder's last sort; on any other page nothing.
    Q_INVOKABLE void undoLastSort();
    // Shows or hides the command bar with the "snap" spring.
    Q_INVOKABLE void toggleCommandBar();
    // The first watched folder's page; nothing without folders.
    Q_INVOKABLE void goToFirstFolder();
    // The page of that kind; a folder page, which needs its folder, does nothing.
    Q_INVOKABLE void goTo(pellam::SidebarPage::Value page);

private:
    void open(const QUrl &url);

    AppModel &m_model;
    Services m_services;
};

} // namespace pellam
