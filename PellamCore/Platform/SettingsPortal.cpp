// Reading and following the settings portal over D-Bus.
#include "Platform/SettingsPortal.h"

#include "Foundation/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace pellam {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

} // namespace

SettingsPortal::SettingsPortal(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    // Subscribing here, before follow() can send a read, means a change made while a read is under
    // way is still reported. The slot is matched by its text at run time, so its name and argument
    // types must stay in step with the declaration.
    if (m_bus.isConnected())
        m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void SettingsPortal::follow(const QString &group, const QString &key)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    call << group << key;
    // The call returns at once and the watcher waits for the answer. As a child of this object it
    // goes when the portal does, so the lambda never runs on a dead `this`.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
        // Deferred, because the watcher is still emitting its own signal and its reply is read
        // just below.
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            qCDebug(logPlatform) << "settings portal gives no" << key << ":" << reply.error().message();
            return;
        }
        emit setting(group, key, unwrapped(reply.value().variant()));
    });
}

QVariant SettingsPortal::unwrapped(QVariant value)
{
    // Peels layer by layer, so a bare value passes through unchanged and any depth of wrapping
    // ends at the plain value.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool SettingsPortal::isDarkScheme(const QVariant &value)
{
    bool ok = false;
    // A value that doesn't convert, such as an invalid variant, clears `ok` and counts as not
    // dark.
    const uint scheme = unwrapped(value).toUInt(&ok);
    return ok && scheme == 1;
}

void SettingsPortal::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    emit setting(group, key, unwrapped(value.variant()));
}

} // namespace pellam
