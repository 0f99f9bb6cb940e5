/*
 * Shows a folder in the desktop's file manager: showFolder sends ShowFolders to the FileManager1
 * D-Bus service and turns to xdg-open when the bus is not connected or the call ends in an error.
 * The call is asynchronous, so showFolder returns before the outcome is known, and a fallback that
 * fails leaves a log line. The program launcher, the check on who opens folders and the bus come
 * in through Services.
 */
#include "Browser/FileManager.h"

#include "Browser/BrowserItem.h"
#include "Browser/FileViewer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

void openWithDesktop(const QUrl &folder, const FileManager::Services &services)
{
    // When folders open in this application, xdg-open would only lead back here.
    if (services.quilloryShowsFolders()) {
        qCInfo(logBrowser) << "no file manager answers, and folders open in this application: not shown";
        return;
    }
    if (!services.start(u"xdg-open"_s, {folder.toString(QUrl::FullyEncoded)}))
        qCInfo(logBrowser) << "xdg-open could not be started for" << folder;
}

} // namespace

FileManager::Services FileManager::Services::standard()
{
    Services services;
    services.start = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    services.quilloryShowsFolders = &FileViewer::isQuillory;
    return services;
}

void FileManager::showFolder(const QUrl &folder, const Services &services)
{
    if (!services.bus.isConnected()) {
        openWithDesktop(folder, services);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                       u"org.freedesktop.FileManager1"_s, u"ShowFolders"_s);
    call << QStringList{folder.toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(services.bus.asyncCall(call));
    // The answer can come after showFolder has returned, so folder and services are captured by
    // value. The watcher has no parent and must free itself, with deleteLater because it is still
    // emitting.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder, services] {
        watcher->deleteLater();
        if (watcher->isError())
            openWithDesktop(folder, services);
    });
}

} // namespace pellam
