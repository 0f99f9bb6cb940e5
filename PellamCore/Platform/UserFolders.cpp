// The desktop's names for the user's folders.
#include "Platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace pellam::UserFolders {

namespace {

std::optional<FileUrl> standard(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return FileUrl::fromPath(path);
}

// A folder written as a path, "~/…" or a file URL; nothing for empty or other text.
std::optional<FileUrl> folderOf(const QString &written)
{
    if (written.startsWith("file:"_L1))
        return FileUrl::fromUrlText(written);
    QString path = written;
    if (path == u'~' || path.startsWith("~/"_L1))
        path = QDir::homePath() + path.mid(1);
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    return FileUrl::fromPath(path);
}

// Spectacle's save folder; its settings group moved between versions ("[General]" is QSettings' own top level).
std::optional<FileUrl> spectacleFolder()
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/spectaclerc"_s;
    if (!QFileInfo::exists(file))
        return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    for (const QString &key : {u"Save/defaultSaveLocation"_s, u"defaultSaveLocation"_s}) {
        if (const auto folder = folderOf(settings.value(key).toString()))
            return folder;
    }
    return std::nullopt;
}

} // namespace

std::optional<FileUrl> downloads()
{
    return standard(QStandardPaths::DownloadLocation);
}

std::optional<FileUrl> desktop()
{
    return standard(QStandardPaths::DesktopLocation);
}

std::optional<FileUrl> pictures()
{
    return standard(QStandardPaths::PicturesLocation);
}

std::optional<FileUrl> screenshots()
{
    if (const auto folder = spectacleFolder())
        return folder;
    const auto inPictures = pictures();
    if (!inPictures)
        return std::nullopt;
    const FileUrl folder = inPictures->appending(u"Screenshots"_s);
    if (!QFileInfo(folder.path()).isDir())
        return std::nullopt;
    return folder;
}

} // namespace pellam::UserFolders
