/*
 * Shows folders and files by a D-Bus call first and a started program second. The public methods
 * hand `ask` a method name, the URLs and a fallback folder. `ask` sends the call without waiting;
 * a missing bus connection or an error reply leads to openWithDesktop(). The bus, the program
 * starter and the question of who opens folders all come from `Services`, so each can be replaced.
 */
#include "Model/FileManager.h"

#include "Look/AppLogging.h"
#include "Model/BrowserItem.h"
#include "Model/FileViewer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

void openWithDesktop(const QUrl &folder, const FileManager::Services &services)
{
    if (services.quilloryShowsFolders()) {
        qCInfo(logModel) << "no file manager answers, and folders open in this application: not shown";
        return;
    }
    if (!services.start(u"xdg-open"_s, {folder.toString(QUrl::FullyEncoded)}))
        qCInfo(logModel) << "xdg-open could not be started for" << folder;
}

// Calls `method` with the URLs; when no file manager answers, opens `fallback` instead.
void ask(const QString &method, const QList<QUrl> &shown, const QUrl &fallback, const FileManager::Services &services)
{
    if (!services.bus.isConnected()) {
        openWithDesktop(fallback, services);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                       u"org.freedesktop.FileManager1"_s, method);
    QStringList urls;
    for (const QUrl &url : shown)
        urls.append(url.toString(QUrl::FullyEncoded));
    // The interface takes an array of strings and a startup ID, so the empty string must be sent
    // for the call's signature to match.
    call << urls << QString();
    auto *watcher = new QDBusPendingCallWatcher(services.bus.asyncCall(call));
    // The reply arrives after `ask` has returned, so the fallback and the services are captured by
    // value. The watcher has no parent and must free itself, with deleteLater() because its own
    // signal is still being delivered.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fallback, services] {
        watcher->deleteLater();
        // Every kind of error reply ends here, a timeout as well as a service that doesn't exist.
        if (watcher->isError())
            openWithDesktop(fallback, services);
    });
}

} // namespace

FileManager::Services FileManager::Services::standard()
{
    Services services;
    services.start = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // Stored as a function, so the question is asked at the time of each fallback and not when the
    // services are made.
    services.quilloryShowsFolders = &FileViewer::isQuillory;
    return services;
}

void FileManager::showFolder(const QUrl &folder, const Services &services)
{
    ask(u"ShowFolders"_s, {folder}, folder, services);
}

void FileManager::showItem(const QUrl &file, const Services &services)
{
    showItems({file}, services);
}

void FileManager::showItems(const QList<QUrl> &files, const Services &services)
{
    if (!files.isEmpty())
        ask(u"ShowItems"_s, files, files.first().adjusted(QUrl::RemoveFilename), services);
}

} // namespace pellam
