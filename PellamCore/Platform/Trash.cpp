#include "Platform/Trash.h"

#include "Platform/MoveFailure.h"
#include "Platform/TrashFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Trash {

namespace {

bool isThere(const FileUrl &file)
{
    const QFileInfo info(file.path());
    return info.exists() || info.isSymLink();
}

// The Trash in the user's data folder as Qt finds it (its test mode moves that folder).
FileUrl homeTrash()
{
    return FileUrl::fromPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .appending(u"Trash"_s);
}

bool isInATrash(const FileUrl &file)
{
    return TrashFolders::holds(file) || file.path().startsWith(homeTrash().path() + u'/');
}

// The ".trashinfo" record that goes with a file in a Trash's "files" folder; nothing when it is not in one or the
// record is not one.
std::optional<FileUrl> recordOf(const FileUrl &inTrash)
{
    const FileUrl files = inTrash.parent();
    if (files.fileName() != "files"_L1 || !isInATrash(inTrash))
        return std::nullopt;
    const FileUrl record = files.parent().appending(u"info"_s).appending(inTrash.fileName() + u".trashinfo"_s);
    QFile file(record.path());
    if (!QFileInfo(record.path()).isFile() || !file.open(QIODevice::ReadOnly) ||
        !file.readLine().startsWith("[Trash Info]"))
        return std::nullopt;
    return record;
}

MoveFailure failure(const FileUrl &file, std::error_code reason)
{
    return MoveFailure(reason, quotedName(file.fileName()) + u" couldn't be moved to the Trash: "_s +
                                   inPlainWords(reason) + u"."_s);
}

} // namespace

FileUrl move(const FileUrl &file)
{
    if (!isThere(file))
        throw failure(file, std::make_error_code(std::errc::no_such_file_or_directory));
    // Qt's trash gives up on a data folder that doesn't exist yet and then trashes into the working folder.
    QDir().mkpath(homeTrash().parent().path());
    QFile moving(file.path());
    errno = 0;
    if (!moving.moveToTrash())
        throw failure(file, std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
    const FileUrl inTrash = FileUrl::fromPath(moving.fileName());
    // A move that can't be recorded can't be taken back: it is told as a failure, never kept quiet.
    if (!QDir::isAbsolutePath(moving.fileName()) || inTrash == file || !isThere(inTrash) || !recordOf(inTrash))
        throw MoveFailure(std::make_error_code(std::errc::no_such_file_or_directory),
                          quotedName(file.fileName()) + u" went to the Trash, but where it lies there isn't known."_s);
    return inTrash;
}

bool forget(const FileUrl &inTrash)
{
    const std::optional<FileUrl> record = recordOf(inTrash);
    if (!record || isThere(inTrash))
        return false;
    return QFile::remove(record->path());
}

} // namespace pellam::Trash
