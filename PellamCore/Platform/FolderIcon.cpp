// The folder icon: the hidden picture, ".directory", and GIO's metadata through the desktop plug-in.
#include "Platform/FolderIcon.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FolderIcon {
namespace {

// Writes the picture into the folder, then names it in two independent places, GIO's metadata and
// ".directory". No record is kept of what was written: ownership is judged by comparing what is
// there with the URI or text built afresh from the folder's current path.
QString picturePath(const FileUrl &folder)
{
    return QDir(folder.path()).filePath(QString::fromLatin1(pictureName));
}

QString directoryPath(const FileUrl &folder)
{
    return QDir(folder.path()).filePath(u".directory"_s);
}

QByteArray pictureUri(const FileUrl &folder)
{
    return QUrl::fromLocalFile(picturePath(folder)).toEncoded();
}

QByteArray ourDirectory(const FileUrl &folder)
{
    return "[Desktop Entry]\nIcon=" + picturePath(folder).toUtf8() + '\n';
}

// An empty file gives an empty array, and one that can't be opened gives nothing; writeDirectory()
// relies on the difference.
std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Ours when the folder has none, or still the one we wrote; a ".directory" of the user's is never touched.
bool writeDirectory(const FileUrl &folder)
{
    const auto existing = readAll(directoryPath(folder));
    // The comparison is byte for byte, so one line added by the user makes the file theirs.
    if (existing && *existing != ourDirectory(folder))
        return false;
    // The file exists but couldn't be read, so whose it is can't be told and it is left alone.
    if (QFile::exists(directoryPath(folder)) && !existing)
        return false;
    try {
        FileWriting::writeAtomically(FileUrl::fromPath(directoryPath(folder)), ourDirectory(folder));
        return true;
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "No .directory icon for" << folder.path() << ":" << error.what();
        return false;
    }
}

} // namespace

bool apply(const FileUrl &folder, const QByteArray &png)
{
    try {
        FileWriting::writeAtomically(FileUrl::fromPath(picturePath(folder)), png);
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "No folder icon for" << folder.path() << ":" << error.what();
        return false;
    }
    const bool gio = setGioIcon(folder, pictureUri(folder));
    // Both calls run before the results are joined; inside the `||`, success with GIO would skip
    // this one.
    const bool dolphin = writeDirectory(folder);
    return gio || dolphin;
}

bool isOwnFile(const FileUrl &folder, const QString &name)
{
    if (name == QLatin1StringView(pictureName))
        return true;
    return name == u".directory" && readAll(directoryPath(folder)) == ourDirectory(folder);
}

void remove(const FileUrl &folder)
{
    if (gioIcon(folder).toUtf8() == pictureUri(folder))
        setGioIcon(folder, {});
    if (readAll(directoryPath(folder)) == ourDirectory(folder))
        QFile::remove(directoryPath(folder));
    // The picture goes last, after the entries that name it, and is known by its file name alone.
    QFile::remove(picturePath(folder));
}

} // namespace pellam::FolderIcon
