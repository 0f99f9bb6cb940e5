// The window's navigation: the page the main window shows, the asks for the main and Settings windows, and the
// command bar.
#pragma once

#include "Model/SidebarItem.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace pellam {

class UserDefaults;

// Made and owned by the application model over its preferences file, which it shares; main thread only. Assignments
// follow the model's rules (store always, tell only of a change). Nothing here fails.
class Navigation : public QObject
{
    Q_OBJECT

public:
    explicit Navigation(std::shared_ptr<UserDefaults> defaults);

    // The page the window shows; every assignment writes "lastPage", and a different page first announces
    // `leavingPage`.
    const SidebarItem &selection() const { return m_selection; }
    void setSelection(const SidebarItem &value);
    // The page the last run showed, taken at start without writing it back or telling anyone.
    void startOn(const SidebarItem &page) { m_selection = page; }

    // `item`, when given, becomes the selection; then the window-request count goes up by one (the shell opens or
    // raises the main window on each change).
    void showWindow(const std::optional<SidebarItem> &item);
    int windowRequests() const { return m_windowRequests; }
    // `pane` (none: the pane shown last) becomes the Settings pane asked for; then the Settings-request count goes up
    // by one (the shell opens or raises the Settings window on each change).
    void showSettings(const std::optional<QString> &pane);
    int settingsRequests() const { return m_settingsRequests; }
    const std::optional<QString> &settingsPane() const { return m_settingsPane; }
    // The Settings window took the pane asked for; nothing is told.
    void clearSettingsPane() { m_settingsPane.reset(); }

    // The main window shows the command bar while this is set.
    bool commandBarShown() const { return m_commandBarShown; }
    void setCommandBarShown(bool value);

signals:
    // Another page is about to be shown: what belongs to the page left closes.
    void leavingPage();
    void selectionChanged();
    void windowRequestsChanged();
    void settingsRequestsChanged();
    void commandBarShownChanged();

private:
    std::shared_ptr<UserDefaults> m_defaults;
    SidebarItem m_selection = SidebarItem::page(SidebarItem::Page::history);
    int m_windowRequests = 0;
    int m_settingsRequests = 0;
    std::optional<QString> m_settingsPane;
    bool m_commandBarShown = false;
};

} // namespace pellam
