// A file manager on a test's own bus: the desktop's "org.freedesktop.FileManager1", answering ShowFolders.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace pellam::test {

// Registers itself on `bus` when made; `shown` tells of each request. Main thread.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FakeFileManager(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }

public slots:
    void ShowFolders(const QStringList &uris, const QString &startupId) { emit shown(uris, startupId); }

signals:
    void shown(const QStringList &uris, const QString &startupId);

private:
    QDBusConnection m_bus;
};

} // namespace pellam::test
