/*
 * Answers the desktop's requests to show files, and holds the bus name for them only while the
 * viewer test allows it. The constructor exports the object, sets up two watches and calls
 * recheck(), which both watches call again later: one when a watched folder changes, one when the
 * name's owner lets go. recheck() compares the test with m_owns and takes or releases the name;
 * setOwns() stores the outcome and signals a change. All three slots end in ShowItems(), which
 * passes the local files on to the doors.
 */
#include "Shell/FileManagerService.h"

#include "Look/AppLogging.h"
#include "Shell/AppDoors.h"

#include "Model/FileViewer.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QUrl>

namespace pellam {

FileManagerService::FileManagerService(AppDoors &doors, QDBusConnection bus, std::function<bool()> isViewer,
                                       std::optional<QStringList> watched, QObject *parent)
    : QObject(parent), m_doors(doors), m_bus(std::move(bus)),
      m_isViewer(isViewer ? std::move(isViewer) : &FileViewer::isQuillory),
      m_owner(QString::fromLatin1(name), m_bus, QDBusServiceWatcher::WatchForUnregistration)
{
    // Exported before the name is asked for, so that whoever finds the name also finds the object.
    m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots);
    // Watching the folder and not the list itself also catches a list that is newly made or
    // replaced by another file.
    for (const QString &folder : watched.value_or(FileViewer::listFolders()))
        if (QDir(folder).exists())
            m_lists.addPath(folder);
    connect(&m_lists, &QFileSystemWatcher::directoryChanged, this, &FileManagerService::recheck);
    connect(&m_owner, &QDBusServiceWatcher::serviceUnregistered, this, &FileManagerService::recheck);
    recheck();
}

FileManagerService::~FileManagerService()
{
    // Only a name held here is given back.
    if (m_owns)
        m_bus.interface()->unregisterService(QString::fromLatin1(name));
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
}

void FileManagerService::recheck()
{
    const bool viewer = m_isViewer();
    // Nothing to do when the test and the ownership agree. While another program owns the name,
    // m_owns stays false, so each later call asks again.
    if (viewer == m_owns || !m_bus.isConnected())
        return;
    if (!viewer) {
        m_bus.interface()->unregisterService(QString::fromLatin1(name));
        setOwns(false);
        return;
    }
    // If the name is taken, the bus answers at once that it was not registered. That is a valid
    // reply, so nothing is logged and m_owns stays false.
    const auto registered =
        m_bus.interface()->registerService(QString::fromLatin1(name), QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid())
        qCInfo(logShell) << "The file manager's name could not be asked for:" << registered.error().message();
    setOwns(registered.isValid() && registered.value() == QDBusConnectionInterface::ServiceRegistered);
}

void FileManagerService::setOwns(bool owns)
{
    if (owns == m_owns)
        return;
    m_owns = owns;
    emit ownsNameChanged();
}

void FileManagerService::ShowItems(const QStringList &uris, const QString &)
{
    QList<QUrl> files;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        if (url.isValid() && url.isLocalFile() && QDir::isAbsolutePath(url.toLocalFile()))
            files.append(url);
    }
    m_doors.reveal(files);
}

void FileManagerService::ShowFolders(const QStringList &uris, const QString &startupId)
{
    ShowItems(uris, startupId);
}

void FileManagerService::ShowItemProperties(const QStringList &uris, const QString &startupId)
{
    ShowItems(uris, startupId);
}

} // namespace pellam
