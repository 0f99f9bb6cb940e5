// Reading Do Not Disturb from the settings portal and the notification server.
#include "Outside/FocusStatus.h"

#include "Outside/OutsideLogging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace pellam {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString bannersGroup = QStringLiteral("org.gnome.desktop.notifications");
const QString bannersKey = QStringLiteral("show-banners");
const QString notesService = QStringLiteral("org.freedesktop.Notifications");
const QString notesPath = QStringLiteral("/org/freedesktop/Notifications");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString inhibitedKey = QStringLiteral("Inhibited");

// Portals answer Read with the value wrapped once or twice.
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The boolean inside a reply, or `fallback` when it holds none.
bool flag(const QVariant &value, bool fallback)
{
    const QVariant plain = unwrapped(value);
    return plain.typeId() == QMetaType::Bool ? plain.toBool() : fallback;
}

} // namespace

FocusStatus::FocusStatus(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    m_bus.connect(notesService, notesPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    readBanners();
    readInhibited();
}

FocusStatus &FocusStatus::shared()
{
    static FocusStatus *status = new FocusStatus(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *status;
}

void FocusStatus::readBanners()
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, "Read");
    call << bannersGroup << bannersKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            qCDebug(logOutside) << "settings portal gives no show-banners:" << reply.error().message();
            return;
        }
        settingChanged(bannersGroup, bannersKey, reply.value());
    });
}

void FocusStatus::readInhibited()
{
    QDBusMessage call = QDBusMessage::createMethodCall(notesService, notesPath, propertiesInterface, "Get");
    call << notesService << inhibitedKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            qCDebug(logOutside) << "notification server gives no Inhibited:" << reply.error().message();
            return;
        }
        m_inhibited = flag(reply.value().variant(), false);
        emit changed();
    });
}

void FocusStatus::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != bannersGroup || key != bannersKey)
        return;
    m_bannersShown = flag(value.variant(), true);
    emit changed();
}

void FocusStatus::propertiesChanged(const QString &interface, const QVariantMap &changedValues, const QStringList &)
{
    if (interface != notesService || !changedValues.contains(inhibitedKey))
        return;
    m_inhibited = flag(changedValues.value(inhibitedKey), false);
    emit changed();
}

} // namespace pellam
