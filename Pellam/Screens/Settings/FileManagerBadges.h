// The rules of the Sorting pane's row for the file manager's commands and blossoms: whether they are on, and the
// two ways to change that.
#pragma once

#include "Screens/Settings/PaneRules.h"

namespace pellam {

// Made by the row (see PaneRules). `enabled` is read from the model's file-manager reach when the view is set and
// each time the application becomes active, so a change made elsewhere shows on coming back; there is no timer.
// Without a view it reads as off and the button does nothing. A failed turn-on leaves the row off (the reach logs
// why).
class FileManagerBadges : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY enabledChanged)
    Q_PROPERTY(QString button READ button NOTIFY enabledChanged)

public:
    explicit FileManagerBadges(QObject *parent = nullptr);

    // The rules, pure.
    static QString detail(bool enabled);
    static QString button(bool enabled);

    bool enabled() const { return m_enabled; }
    QString detail() const { return detail(m_enabled); }
    QString button() const { return button(m_enabled); }

    // "Manage…" while on, "Turn On…" while off; then reads the state again.
    Q_INVOKABLE void press();
    // Reads the state from the reach.
    void refresh();

signals:
    void enabledChanged();

protected:
    void follow(const SettingsViewModel::Parts &) override {}

private:
    bool m_enabled = false;
};

} // namespace pellam
