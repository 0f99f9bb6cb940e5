// The tray icon: its mark, its clicks, the window requests it carries out and the badge it keeps.
#include "Shell/MenuBarLabel.h"

#include "Look/AppLogging.h"
#include "Look/PageBloom.h"
#include "Look/Studio.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Outside/DockBadge.h"
#include "Shell/PanelWindow.h"

#include <QSystemTrayIcon>
#include <QWindow>

namespace pellam {

// `activate` isn't named here and so keeps its default, requestActivate().
MenuBarLabel::Services MenuBarLabel::Services::standard(std::function<QWindow *()> mainWindow,
                                                        std::function<QWindow *()> settingsWindow)
{
    Services services{.mainWindow = std::move(mainWindow),
                      .settingsWindow = std::move(settingsWindow),
                      .badge = [](int count) { DockBadge::show(count); }};
    services.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    return services;
}

MenuBarLabel::MenuBarLabel(AppModel &model, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_services(std::move(services))
{
    if (m_services.trayAvailable) {
        m_tray = std::make_unique<QSystemTrayIcon>(mark(Studio::instance()->systemDark()));
        m_tray->setToolTip(QStringLiteral("Quillory"));
        // Other reasons, such as a middle click or a call for the context menu, are passed over.
        connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                click();
        });
        // The mark has one fixed colour, so it is made anew when the desktop turns dark or light.
        connect(Studio::instance(), &Studio::desktopChanged, this,
                [this] { m_tray->setIcon(mark(Studio::instance()->systemDark())); });
        m_tray->show();
    } else {
        qCInfo(logOutside) << "No system tray on this desktop: the tray icon and its panel don't show";
    }

    // From here on nothing depends on the tray: window requests and the badge are followed without
    // one too.
    connect(&m_model.navigation(), &Navigation::windowRequestsChanged, this,
            [this] { bringForward(m_services.mainWindow()); });
    connect(&m_model.navigation(), &Navigation::settingsRequestsChanged, this,
            [this] { bringForward(m_services.settingsWindow()); });
    connect(&m_model.folderPages(), &FolderPages::statesChanged, this, [this] {
        if (m_model.folderPages().waitingCount() != m_badged)
            showBadge();
    });
    // Called outright, because the connection above acts only on a change from m_badged, which
    // starts at 0: with nothing waiting at the start, the badge would never be told so.
    showBadge();
}

// Defined here, where QSystemTrayIcon is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
MenuBarLabel::~MenuBarLabel() = default;

void MenuBarLabel::showBadge()
{
    m_badged = m_model.folderPages().waitingCount();
    m_services.badge(m_badged);
}

void MenuBarLabel::click()
{
    // Without a tray icon the panel gets an empty rectangle in place of the icon's position.
    if (m_panel)
        m_panel->toggle(m_tray ? m_tray->geometry() : QRect());
}

QIcon MenuBarLabel::mark(bool darkPanel)
{
    QIcon icon(QPixmap::fromImage(PageBloom::menuBar(darkPanel)));
    icon.setIsMask(true);
    return icon;
}

void MenuBarLabel::bringForward(QWindow *window)
{
    if (!window) {
        qCInfo(logOutside) << "A window was asked for that this run has none of";
        return;
    }
    // show() alone would leave a minimised window minimised, while showNormal() on any window
    // would also undo a maximised one.
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    else
        window->show();
    window->raise();
    // A test run never takes the focus.
    if (!m_model.profile().isTest)
        m_services.activate(window);
}

} // namespace pellam
