// Showing a folder, or a file selected in its folder, in the desktop's file manager.
#pragma once

#include <QDBusConnection>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace pellam {

// Asks the desktop's file manager over D-Bus (org.freedesktop.FileManager1.ShowFolders) to show one folder; when no
// file manager answers, opens the folder with xdg-open, unless that would hand it back to this application (the
// default folder handler), in which case one log line says so. Main thread; returns at once; reports nothing.
class FileManager
{
public:
    struct Services
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Starts a program detached; false when it can't be started.
        std::function<bool(const QString &program, const QStringList &arguments)> start;
        std::function<bool()> quilloryShowsFolders;

        static Services standard();
    };

    static void showFolder(const QUrl &folder, const Services &services = Services::standard());
    // The same through ShowItems, with the file selected; the fallback opens the file's folder.
    static void showItem(const QUrl &file, const Services &services = Services::standard());
    // Several files selected in one window (the first one's folder as the fallback); nothing for none.
    static void showItems(const QList<QUrl> &files, const Services &services = Services::standard());
};

} // namespace pellam
