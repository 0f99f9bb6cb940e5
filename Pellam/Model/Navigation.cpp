// The page shown and the asks for the windows.
#include "Model/Navigation.h"

#include "Model/Observed.h"

#include "Platform/UserDefaults.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

Navigation::Navigation(std::shared_ptr<UserDefaults> defaults) : m_defaults(std::move(defaults)) {}

void Navigation::setSelection(const SidebarItem &value)
{
    if (!(m_selection == value))
        emit leavingPage();
    assignObserved(*this, m_selection, value, &Navigation::selectionChanged);
    m_defaults->set(u"lastPage"_s, value.textForm());
}

// No activation policy to switch on this desktop: a window request is the count going up, which the shell follows by
// showing and raising the main window.
void Navigation::showWindow(const std::optional<SidebarItem> &item)
{
    if (item)
        setSelection(*item);
    ++m_windowRequests;
    emit windowRequestsChanged();
}

void Navigation::showSettings(const std::optional<QString> &pane)
{
    m_settingsPane = pane;
    ++m_settingsRequests;
    emit settingsRequestsChanged();
}

void Navigation::setCommandBarShown(bool value)
{
    assignObserved(*this, m_commandBarShown, value, &Navigation::commandBarShownChanged);
}

} // namespace pellam
