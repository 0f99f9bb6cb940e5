/*
 * Judges by the path text alone: first against the home Trash prefix, then component by component
 * for a drive's Trash that carries this process's user id.
 */
#include "Platform/TrashFolders.h"

#include <QDir>
#include <QStringList>

#include <unistd.h>

namespace pellam::TrashFolders {
namespace {

QString homeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return FileUrl::fromPath(data + QStringLiteral("/Trash")).path();
}

} // namespace

bool holds(const FileUrl &file)
{
    if (file.path().startsWith(homeTrash() + u'/'))
        return true;
    const QString user = QString::number(getuid());
    const QStringList parts = file.path().split(u'/');
    // The last component is the file itself: a Trash folder must come before it.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == QStringLiteral(".Trash-") + user)
            return true;
        // For user 1000, "/mnt/.Trash/1000/a" counts, but "/mnt/.Trash/1000" itself does not,
        // since nothing follows the user's folder.
        if (parts[i] == u".Trash" && i + 2 < parts.size() && parts[i + 1] == user)
            return true;
    }
    return false;
}

} // namespace pellam::TrashFolders
