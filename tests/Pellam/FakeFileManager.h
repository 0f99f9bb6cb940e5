// The desktop's file manager on a test's own bus, and what the fallback would start without one.
#pragma once

#include "Model/FileManager.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace pellam::test {

// "org.freedesktop.FileManager1" answering ShowFolders (`shown`) and ShowItems (`shownItems`). Registers itself on
// `bus` when made. Main thread.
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
    void ShowItems(const QStringList &uris, const QString &startupId) { emit shownItems(uris, startupId); }

signals:
    void shown(const QStringList &uris, const QString &startupId);
    void shownItems(const QStringList &uris, const QString &startupId);

private:
    QDBusConnection m_bus;
};

// File-manager services over `bus` whose fallback only records the program it would start; `decided` tells when the
// fallback started something or this application was found to show folders itself.
class FileManagerFallback : public QObject
{
    Q_OBJECT

public:
    FileManager::Services services(QDBusConnection bus, bool quilloryShowsFolders = false)
    {
        FileManager::Services services;
        services.bus = std::move(bus);
        services.start = [this](const QString &program, const QStringList &arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            emit decided();
            return true;
        };
        services.quilloryShowsFolders = [this, quilloryShowsFolders] {
            if (quilloryShowsFolders)
                emit decided();
            return quilloryShowsFolders;
        };
        return services;
    }

    QStringList started;

signals:
    void decided();
};

} // namespace pellam::test
