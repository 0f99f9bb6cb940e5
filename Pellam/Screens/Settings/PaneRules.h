// Base of the rules a settings pane makes for itself: the model's parts it reads, and when the settings changed.
#pragma once

#include "Screens/Settings/SettingsViewModel.h"

#include "Model/Preferences.h"

#include "Records/PellamSettings.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by a pane in QML for as long as it is shown, over the window's model (`view`); main thread only. Until a view
// is set, and after it goes, the rules read the default settings and follow nothing. `settingsChanged` follows every
// write of the settings, from the pane or anywhere else, and the setting of the view. The pane writes the settings
// through the view's `settings` value, one field at a time; nothing here fails.
class PaneRules : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(pellam::SettingsViewModel *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit PaneRules(QObject *parent = nullptr);

    SettingsViewModel *view() const { return m_view; }
    void setView(SettingsViewModel *view);

signals:
    void viewChanged();
    void settingsChanged();

protected:
    // The model's parts behind the view; none without a view.
    const SettingsViewModel::Parts *parts() const;
    // The settings as stored; the defaults without a view.
    PellamSettings settings() const;
    // A preference of named cases by its case name, `fallback`'s without a view.
    template <typename Case> QString caseOf(Case (Preferences::*get)() const, Case fallback) const
    {
        return (parts() ? (parts()->preferences.*get)() : fallback).rawValue();
    }
    // Stores the case named `name`; an unknown name, or no view, changes nothing.
    template <typename Case> void choose(void (Preferences::*set)(Case), const QString &name) const
    {
        if (const auto chosen = Case::fromRawValue(name); chosen && parts())
            (parts()->preferences.*set)(*chosen);
    }
    // Called once the view is set, to follow the model's own signals (disconnected when the view changes).
    virtual void follow(const SettingsViewModel::Parts &parts) = 0;
    // Every object a subclass follows in `follow` connects with this as the context, so that a new view drops them.
    QObject *followed() const { return m_followed.get(); }

private:
    QPointer<SettingsViewModel> m_view;
    std::unique_ptr<QObject> m_followed;
};

} // namespace pellam
