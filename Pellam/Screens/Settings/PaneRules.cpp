// The settings a pane's rules read, from the window's model.
#include "Screens/Settings/PaneRules.h"

#include "Model/Preferences.h"

namespace pellam {

PaneRules::PaneRules(QObject *parent) : QObject(parent) {}

void PaneRules::setView(SettingsViewModel *view)
{
    if (view == m_view)
        return;
    // Destroying the old context object cuts every connection made with it. This has to come
    // before follow(), which connects with the new one.
    m_followed = std::make_unique<QObject>();
    m_view = view;
    if (view) {
        connect(view, &SettingsViewModel::settingsChanged, m_followed.get(), [this] { emit settingsChanged(); });
        follow(view->parts());
    }
    // Emitted for a cleared view too, because the rules then fall back to the defaults.
    emit viewChanged();
    emit settingsChanged();
}

const SettingsViewModel::Parts *PaneRules::parts() const
{
    // The guarded pointer turns null when the view is destroyed, so callers get null rather than a
    // dangling pointer.
    return m_view ? &m_view->parts() : nullptr;
}

PellamSettings PaneRules::settings() const
{
    return m_view ? m_view->parts().preferences.settings() : PellamSettings();
}

} // namespace pellam
