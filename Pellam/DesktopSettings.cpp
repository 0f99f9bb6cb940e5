// Reading the settings portal over D-Bus.
#include "DesktopSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace pellam {
namespace {

Q_LOGGING_CATEGORY(logLook, "pellam.look")

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// Older portals answer Read with the value wrapped twice.
QVariant unwrapped(QVariant value)
{
    // A loop rather than one step, so a value comes out plain whether it was wrapped once, twice
    // or not at all.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopSettings::DesktopSettings(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is read or followed, and both settings keep their initial
    // values.
    if (!bus.isConnected())
        return;
    // Subscribing before the first reads means that a change made while they are under way is
    // still heard.
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(appearanceGroup, schemeKey);
    read(interfaceGroup, animationsKey);
}

void DesktopSettings::read(const QString &group, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << group << key;
    // Both the watcher and the connection are bound to this object, so an answer that comes after
    // its destruction reaches no one.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error leaves the setting as it was and emits no `changed`.
        if (reply.isError()) {
            qCDebug(logLook) << "settings portal gives no" << key << ":" << reply.error().message();
            return;
        }
        apply(group, key, reply.value().variant());
    });
}

void DesktopSettings::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    apply(group, key, value.variant());
}

bool DesktopSettings::isDarkScheme(const QVariant &value)
{
    bool ok = false;
    const uint scheme = unwrapped(value).toUInt(&ok);
    // A 1 wrapped twice is unwrapped and gives true; 0, 2 or a value that does not convert to a
    // number gives false.
    return ok && scheme == 1;
}

// Shared by the first reads and the later signals, so both interpret a value alike.
void DesktopSettings::apply(const QString &group, const QString &key, const QVariant &value)
{
    if (group == appearanceGroup && key == schemeKey) {
        m_prefersDark = isDarkScheme(value);
    } else if (group == interfaceGroup && key == animationsKey) {
        const QVariant plain = unwrapped(value);
        // Only a plain false turns animations off; a value of another type counts as on.
        m_animationsEnabled = plain.typeId() != QMetaType::Bool || plain.toBool();
    } else {
        // SettingChanged arrives for other settings too, and those must not emit `changed`.
        return;
    }
    emit changed();
}

} // namespace pellam
