// Folder making through mkdir(2) and atomic replacement through QSaveFile.
#include "Platform/FileWriting.h"

#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace pellam::FileWriting {
namespace {

bool isFolder(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

void makeFolder(const FileUrl &folder)
{
    const QByteArray path = folder.nativePath();
    if (isFolder(path))
        return;
    if (folder.parent() != folder)
        makeFolder(folder.parent());
    if (::mkdir(path.constData(), 0777) == 0)
        return;
    const int error = errno;
    // Another process may have made it since the look above.
    if (error == EEXIST && isFolder(path))
        return;
    throw std::system_error(error, std::generic_category(), folder.path().toStdString());
}

void writeAtomically(const FileUrl &file, const QByteArray &data, Access access)
{
    QSaveFile saved(file.path());
    if (!saved.open(QIODevice::WriteOnly))
        throw std::runtime_error(saved.errorString().toStdString());
    // Set on the temporary file before any data, so the file never holds data under a wider mode; the rename keeps it.
    if (access == Access::ownerOnly && !saved.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        saved.cancelWriting();
        throw std::runtime_error("could not make the file private");
    }
    // QSaveFile::commit() syncs the data to disk before the rename.
    if (saved.write(data) != data.size() || !saved.commit())
        throw std::runtime_error(saved.errorString().toStdString());
}

} // namespace pellam::FileWriting
