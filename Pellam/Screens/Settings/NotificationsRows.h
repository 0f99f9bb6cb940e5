// The Notifications pane's rules: its six switches, the Do Not Disturb warning, and switching automatic sorting on.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include <QVariantMap>

namespace pellam {

// Made by the Notifications pane (see PaneRules). Each switch is one preference of the model, which carries out its
// effect (the island ends its glow when glowing is switched off). The desktop grants no permission to ask for, so
// nothing is requested. The warning is read each time the switches change, not followed. Without a view every switch
// reads as on and writes are passed over. Nothing fails here.
class NotificationsRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // showsIsland, quietDuringFocus, islandGlowsUntilSeen, islandShowsNames, weeklyNote and sendsNotifications.
    Q_PROPERTY(QVariantMap switches READ switches NOTIFY switchesChanged)
    Q_PROPERTY(bool focusWarning READ focusWarning NOTIFY switchesChanged)
    // New files are not sorted by themselves: the pane offers to switch that on.
    Q_PROPERTY(bool automaticOff READ automaticOff NOTIFY settingsChanged)

public:
    explicit NotificationsRows(QObject *parent = nullptr);

    // The rules, pure: the warning shows while the user wants quiet and the desktop doesn't say when it is on.
    static bool focusWarning(bool quietDuringFocus, bool desktopTells);

    QVariantMap switches() const;
    bool focusWarning() const;
    bool automaticOff() const;

    Q_INVOKABLE void setSwitch(const QString &name, bool on);
    // Sorts new files by themselves from now on, at the timing already chosen; one write of the settings.
    Q_INVOKABLE void turnOnAutomatic();
    Q_INVOKABLE void showSample();

signals:
    void switchesChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;
};

} // namespace pellam
