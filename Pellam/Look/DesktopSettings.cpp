// The colour scheme and the animation switch, from the settings the portal reports.
#include "Look/DesktopSettings.h"

#include "Look/SettingsPortal.h"

#include <QDBusConnection>

namespace pellam {
namespace {

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

} // namespace

DesktopSettings::DesktopSettings(QObject *parent) : QObject(parent)
{
    auto *portal = new SettingsPortal(QDBusConnection::sessionBus(), this);
    connect(portal, &SettingsPortal::setting, this, &DesktopSettings::apply);
    portal->follow(appearanceGroup, schemeKey);
    portal->follow(interfaceGroup, animationsKey);
}

bool DesktopSettings::isDarkScheme(const QVariant &value)
{
    bool ok = false;
    const uint scheme = SettingsPortal::unwrapped(value).toUInt(&ok);
    return ok && scheme == 1;
}

void DesktopSettings::apply(const QString &group, const QString &key, const QVariant &value)
{
    if (group == appearanceGroup && key == schemeKey) {
        m_prefersDark = isDarkScheme(value);
    } else if (group == interfaceGroup && key == animationsKey) {
        const QVariant plain = SettingsPortal::unwrapped(value);
        m_animationsEnabled = plain.typeId() != QMetaType::Bool || plain.toBool();
    } else {
        return;
    }
    emit changed();
}

} // namespace pellam
