// A D-Bus daemon of the test's own, so services can be faked without the machine's buses.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace pellam::test {

// Starts "dbus-daemon --session" on construction and ends it with the object. `connect` gives a new named
// connection to it, as a separate client or service would have.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // The address a process of its own reaches the daemon at (DBUS_SESSION_BUS_ADDRESS).
    const QString &address() const { return m_address; }
    QDBusConnection connect(const QString &name) const;

private:
    QProcess m_daemon;
    QString m_address;
    mutable QStringList m_names;
};

} // namespace pellam::test
