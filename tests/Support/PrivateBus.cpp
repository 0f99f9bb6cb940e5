/*
 * Runs a D-Bus daemon as a child process and takes the first line it prints as the address for
 * named connections. If it doesn't start or print in time, the address stays empty.
 */
#include "Support/PrivateBus.h"

#include "Support/Patience.h"

namespace pellam::test {

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    // The daemon prints its address once it listens.
    if (m_daemon.waitForStarted(patience()) && m_daemon.waitForReadyRead(patience()))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // QtDBus keeps a named connection open until it is dropped by name.
    for (const QString &name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(patience());
}

QDBusConnection PrivateBus::connect(const QString &name) const
{
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace pellam::test
