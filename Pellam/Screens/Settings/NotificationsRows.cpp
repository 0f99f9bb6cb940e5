// The Notifications pane's switches, warning and offer.
#include "Screens/Settings/NotificationsRows.h"

#include "Model/Preferences.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// One switch of the pane, as pointers to the members of Preferences that read it, write it and
// tell of its change. The loops below work from these, so a further switch needs only a row in the
// table.
struct Switch
{
    // Both the key in the map that switches() returns and the name that setSwitch() looks for.
    const char *name;
    bool (Preferences::*get)() const;
    void (Preferences::*set)(bool);
    void (Preferences::*changed)();
};

const Switch switchTable[] = {
    {"showsIsland", &Preferences::showsIsland, &Preferences::setShowsIsland, &Preferences::showsIslandChanged},
    {"quietDuringFocus", &Preferences::quietDuringFocus, &Preferences::setQuietDuringFocus,
     &Preferences::quietDuringFocusChanged},
    {"islandGlowsUntilSeen", &Preferences::islandGlowsUntilSeen, &Preferences::setIslandGlowsUntilSeen,
     &Preferences::islandGlowsUntilSeenChanged},
    {"islandShowsNames", &Preferences::islandShowsNames, &Preferences::setIslandShowsNames,
     &Preferences::islandShowsNamesChanged},
    {"weeklyNote", &Preferences::weeklyNote, &Preferences::setWeeklyNote, &Preferences::weeklyNoteChanged},
    {"sendsNotifications", &Preferences::sendsNotifications, &Preferences::setSendsNotifications,
     &Preferences::sendsNotificationsChanged},
};

} // namespace

NotificationsRows::NotificationsRows(QObject *parent) : PaneRules(parent)
{
    // Without a view the switches read differently, so a change of view has to refresh them as
    // well.
    connect(this, &PaneRules::viewChanged, this, &NotificationsRows::switchesChanged);
}

void NotificationsRows::follow(const SettingsViewModel::Parts &parts)
{
    // Each preference's own signal leads to the one switchesChanged, so a single change has the
    // whole map and the warning read again.
    for (const Switch &each : switchTable)
        connect(&parts.preferences, each.changed, followed(), [this] { emit switchesChanged(); });
}

bool NotificationsRows::focusWarning(bool quietDuringFocus, bool desktopTells)
{
    return quietDuringFocus && !desktopTells;
}

QVariantMap NotificationsRows::switches() const
{
    QVariantMap values;
    // The test for no parts comes first in the expression: it gives true and keeps the member call
    // from running on a null pointer.
    for (const Switch &each : switchTable)
        values.insert(QString::fromLatin1(each.name), !parts() || (parts()->preferences.*each.get)());
    return values;
}

bool NotificationsRows::focusWarning() const
{
    const bool quiet = !parts() || parts()->preferences.quietDuringFocus();
    // An unset focusReadable counts as a desktop that doesn't tell, the same as one that answers
    // false.
    return focusWarning(quiet, parts() && parts()->focusReadable && parts()->focusReadable());
}

bool NotificationsRows::automaticOff() const
{
    return !settings().automatic;
}

void NotificationsRows::setSwitch(const QString &name, bool on)
{
    if (!parts())
        return;
    // A name that matches no row changes nothing. The refresh comes back through the preference's
    // own signal, connected in follow().
    for (const Switch &each : switchTable) {
        if (name == QLatin1StringView(each.name))
            (parts()->preferences.*each.set)(on);
    }
}

void NotificationsRows::turnOnAutomatic()
{
    if (!view())
        return;
    // The whole record is copied and one field changed, so the other settings, the chosen timing
    // among them, go back as they were.
    PellamSettings value = settings();
    value.automatic = true;
    view()->setSettings(SettingsRecord(value));
}

void NotificationsRows::showSample()
{
    // The callback may be unset, so it is tested before the call.
    if (parts() && parts()->showSample)
        parts()->showSample();
}

} // namespace pellam
