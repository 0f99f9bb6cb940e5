// Reading Do Not Disturb from the settings portal and the notification server.
#include "Outside/FocusStatus.h"

#include "Look/AppLogging.h"

#include "Platform/SettingsPortal.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace pellam {
namespace {

// Two separate D-Bus readings are folded into one state. The constructor subscribes to both, then
// asks for the server's value; banners() takes the portal's answers, while readInhibited() and
// propertiesChanged() take the server's. These handlers store their own flag, set m_answers and
// emit changed(), so one source may stay silent without disturbing the other.
const QString bannersGroup = QStringLiteral("org.gnome.desktop.notifications");
const QString bannersKey = QStringLiteral("show-banners");
const QString notesService = QStringLiteral("org.freedesktop.Notifications");
const QString notesPath = QStringLiteral("/org/freedesktop/Notifications");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString inhibitedKey = QStringLiteral("Inhibited");

// The boolean inside a reply, or `fallback` when it holds none.
bool flag(const QVariant &value, bool fallback)
{
    const QVariant plain = SettingsPortal::unwrapped(value);
    // No conversion is tried: a string "false" or an invalid variant gives `fallback`.
    return plain.typeId() == QMetaType::Bool ? plain.toBool() : fallback;
}

} // namespace

FocusStatus::FocusStatus(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // Subscribed before readInhibited() asks, so that a change between the two isn't missed. The
    // slot is found by its signature text at run time: renaming it still compiles but stops the
    // updates.
    m_bus.connect(notesService, notesPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    auto *portal = new SettingsPortal(m_bus, this);
    connect(portal, &SettingsPortal::setting, this, &FocusStatus::banners);
    portal->follow(bannersGroup, bannersKey);
    readInhibited();
}

FocusStatus &FocusStatus::shared()
{
    // The first call must come after the application object is made, or the status gets no parent.
    static FocusStatus *status = new FocusStatus(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *status;
}

void FocusStatus::readInhibited()
{
    QDBusMessage call = QDBusMessage::createMethodCall(notesService, notesPath, propertiesInterface, "Get");
    call << notesService << inhibitedKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error leaves m_inhibited and m_answers as they were, so the banners reading alone can
        // still count as an answer.
        if (reply.isError()) {
            qCDebug(logOutside) << "notification server gives no Inhibited:" << reply.error().message();
            return;
        }
        m_inhibited = flag(reply.value().variant(), false);
        m_answers = true;
        emit changed();
    });
}

void FocusStatus::banners(const QString &group, const QString &key, const QVariant &value)
{
    if (group != bannersGroup || key != bannersKey)
        return;
    // A value that isn't a boolean counts as banners shown, which means not focused.
    m_bannersShown = flag(value, true);
    m_answers = true;
    emit changed();
}

void FocusStatus::propertiesChanged(const QString &interface, const QVariantMap &changedValues, const QStringList &)
{
    if (interface != notesService || !changedValues.contains(inhibitedKey))
        return;
    m_inhibited = flag(changedValues.value(inhibitedKey), false);
    m_answers = true;
    emit changed();
}

} // namespace pellam
