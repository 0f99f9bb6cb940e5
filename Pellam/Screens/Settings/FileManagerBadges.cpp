// Whether the file manager offers Quillory's commands, read on showing and on coming back.
#include "Screens/Settings/FileManagerBadges.h"

#include "Look/Localized.h"
#include "Model/FileManagerReach.h"

#include <QGuiApplication>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Keeps whether the file manager's integration is on and reads it again when the view changes,
// when the application becomes active and after each press. A change made in another window
// therefore shows once the user comes back, with no timer. The static texts are worded from the
// flag they are given.
FileManagerBadges::FileManagerBadges(QObject *parent) : PaneRules(parent)
{
    connect(this, &PaneRules::viewChanged, this, &FileManagerBadges::refresh);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
}

QString FileManagerBadges::detail(bool enabled)
{
    return enabled ? localized(u"On. Right-click any file in the file manager for \u201CSmart Rename with "
                               u"Quillory\u201D, and sorted files wear a small gold plum blossom."_s)
                   : localized(u"\u201CSmart Rename with Quillory\u201D in the file manager\u2019s right-click menu, "
                               u"and a small gold plum blossom on sorted files."_s);
}

QString FileManagerBadges::button(bool enabled)
{
    return enabled ? localized(u"Manage\u2026"_s) : localized(u"Turn On\u2026"_s);
}

void FileManagerBadges::press()
{
    if (!parts())
        return;
    // The choice follows the last reading, so the press does what the button's label said.
    if (m_enabled)
        parts()->fileManager.manage();
    else
        parts()->fileManager.turnOn();
    // Catches a change that has already taken effect; a later one waits for the application to
    // become active.
    refresh();
}

void FileManagerBadges::refresh()
{
    // Without a view this reads as off.
    const bool enabled = parts() && parts()->fileManager.enabled();
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

} // namespace pellam
