// The XDG autostart entry of the application.
#include "Platform/LoginItem.h"

#include "Platform/FileWriting.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <system_error>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam::LoginItem {

// Keeps the "start at login" switch as a file in the user's autostart folder, with no state
// besides it. set() hands over to write() or remove(), and isOn() reads the file anew each time,
// so a change made by the desktop's own settings counts too.
FileUrl standardEntry()
{
    return FileUrl::fromPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             u"/autostart/com.quillory.app.desktop"_s);
}

bool isOn(const FileUrl &entry)
{
    QFile file(entry.path());
    // A file that can't be read, for whatever reason, counts as off.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        if (file.readLine().trimmed() == "Hidden=true")
            return false;
    }
    return true;
}

void set(bool on, const FileUrl &entry)
{
    if (on)
        write(entry, u"Quillory"_s, u"quillory --at-login"_s);
    else
        remove(entry);
}

void write(const FileUrl &entry, const QString &name, const QString &command)
{
    // The autostart folder may not exist yet, so it is made before the file.
    FileWriting::makeFolder(entry.parent());
    // Both texts go in with one arg() call, so a "%2" inside the name stays as it is.
    FileWriting::writeAtomically(entry, u"[Desktop Entry]\n"
                                        u"Type=Application\n"
                                        u"Name=%1\n"
                                        u"Exec=%2\n"
                                        u"Icon=com.quillory.app\n"
                                        u"X-GNOME-Autostart-enabled=true\n"_s.arg(name, command)
                                            .toUtf8());
}

void remove(const FileUrl &entry)
{
    if (::unlink(entry.nativePath().constData()) != 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), "can't remove " + entry.path().toStdString());
}

} // namespace pellam::LoginItem
