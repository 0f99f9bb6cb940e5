// The colour scheme and the animation switch, from the settings the portal reports.
#include "Look/DesktopSettings.h"

#include "Platform/SettingsPortal.h"

#include <QDBusConnection>

namespace pellam {
namespace {

// Keeps two desktop preferences current from portal reports. The constructor connects to the
// portal object before asking it to follow each setting, so a report finds its listener, and every
// report goes through apply, which updates one flag and signals the change.
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

} // namespace

DesktopSettings::DesktopSettings(QObject *parent) : QObject(parent)
{
    auto *portal = new SettingsPortal(QDBusConnection::sessionBus(), this);
    connect(portal, &SettingsPortal::setting, this, &DesktopSettings::apply);
    portal->follow(SettingsPortal::appearanceGroup, SettingsPortal::colorSchemeKey);
    portal->follow(interfaceGroup, animationsKey);
}

void DesktopSettings::apply(const QString &group, const QString &key, const QVariant &value)
{
    if (group == SettingsPortal::appearanceGroup && key == SettingsPortal::colorSchemeKey) {
        m_prefersDark = SettingsPortal::isDarkScheme(value);
    } else if (group == interfaceGroup && key == animationsKey) {
        const QVariant plain = SettingsPortal::unwrapped(value);
        // Only a real boolean false turns animations off; a value of another type leaves them on.
        m_animationsEnabled = plain.typeId() != QMetaType::Bool || plain.toBool();
    } else {
        return;
    }
    // Sent for each recognised report, even when the flag keeps its value.
    emit changed();
}

} // namespace pellam
