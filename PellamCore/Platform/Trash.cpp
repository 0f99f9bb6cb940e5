// The freedesktop Trash reached through held folders: a record written first, then the file moved in without replacing.
#include "Platform/Trash.h"

#include "Foundation/Logging.h"
#include "Platform/FileDescriptor.h"
#include "Platform/MoveError.h"
#include "Platform/TrashFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Trash {

namespace {

const QString recordSuffix = u".trashinfo"_s;

bool isThere(const FileUrl &file)
{
    const QFileInfo info(file.path());
    return info.exists() || info.isSymLink();
}

// The folder that holds the user's own Trash, as Qt finds it (its test mode moves that folder).
FileUrl dataFolder()
{
    return FileUrl::fromPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

FileUrl homeTrash()
{
    return dataFolder().appending(u"Trash"_s);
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
    const FileUrl record = files.parent().appending(u"info"_s).appending(inTrash.fileName() + recordSuffix);
    QFile file(record.path());
    if (!QFileInfo(record.path()).isFile() || !file.open(QIODevice::ReadOnly) ||
        !file.readLine().startsWith("[Trash Info]"))
        return std::nullopt;
    return record;
}

[[noreturn]] void failWithErrno(const FileUrl &url)
{
    throw std::system_error(errno, std::generic_category(), url.path().toStdString());
}

// The folder `name` in `folder`, made private to the user when missing. Throws std::system_error.
HeldFolder privateChild(const HeldFolder &folder, const QString &name)
{
    if (::mkdirat(folder.fd(), name.toUtf8().constData(), 0700) != 0 && errno != EEXIST)
        failWithErrno(folder.url().appending(name));
    return folder.child(name);
}

// What is at `name` in `folder`, a link as itself; nothing when nothing is there.
std::optional<struct stat> statusOf(const HeldFolder &folder, const QString &name)
{
    struct stat status = {};
    if (::fstatat(folder.fd(), name.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// A Trash folder with its two folders, and the folder its records' paths are written from (none: absolute paths).
struct Can
{
    HeldFolder files;
    HeldFolder info;
    std::optional<FileUrl> top;
};

Can canIn(const HeldFolder &trash, std::optional<FileUrl> top)
{
    return {privateChild(trash, u"files"_s), privateChild(trash, u"info"_s), std::move(top)};
}

// The user's own Trash; a data folder that is itself a link is held where it leads.
Can homeCan(const FileUrl &data)
{
    std::optional<HeldFolder> held;
    try {
        held = HeldFolder::open(data);
    } catch (const std::system_error &error) {
        if (error.code() != MoveError::folderIsLink)
            throw;
        held = HeldFolder::open(FileUrl::fromPath(QFileInfo(data.path()).canonicalFilePath()));
    }
    return canIn(privateChild(*held, u"Trash"_s), std::nullopt);
}

// The top of the drive `folder` is on: its highest folder on the same drive.
FileUrl topOf(const FileUrl &folder)
{
    FileUrl top = folder;
    while (top.parent() != top && FileMover::onSameDrive(top.parent(), folder))
        top = top.parent();
    return top;
}

// The Trash at the top of the drive: an administrator's sticky ".Trash" with the user's folder in it, else the user's
// own ".Trash-UID", which must be a folder of the user's.
Can topCan(const FileUrl &folder)
{
    const FileUrl topUrl = topOf(folder);
    const HeldFolder top = HeldFolder::open(topUrl);
    const QString user = QString::number(::getuid());
    if (const auto shared = statusOf(top, u".Trash"_s);
        shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX) != 0) {
        try {
            return canIn(privateChild(top.child(u".Trash"_s), user), topUrl);
        } catch (const std::system_error &error) {
            qCInfo(logPlatform) << "Shared Trash of" << topUrl.path() << "not used:" << error.what();
        }
    }
    const QString own = u".Trash-"_s + user;
    const HeldFolder trash = privateChild(top, own);
    if (const auto status = statusOf(top, own); !status || status->st_uid != ::getuid())
        throw std::system_error(EACCES, std::generic_category(), topUrl.appending(own).path().toStdString());
    return canIn(trash, topUrl);
}

Can canFor(const FileUrl &file)
{
    const FileUrl folder = file.parent();
    const FileUrl data = dataFolder();
    // The user's data folder is made as needed, so that the drive it is on can be told.
    QDir().mkpath(data.path());
    if (FileMover::onSameDrive(folder, data))
        return homeCan(data);
    return topCan(folder);
}

// The name itself for the first try, then "Letter 2.pdf", "Letter 3.pdf"…
QString numbered(const QString &name, int number)
{
    if (number == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + u' ' + QString::number(number) + name.mid(cut);
}

QByteArray recordText(const FileUrl &file, const std::optional<FileUrl> &top)
{
    QString path = file.path();
    if (top)
        path = QDir(top->path()).relativeFilePath(path);
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") +
           "\nDeletionDate=" + QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1() + "\n";
}

// Writes the record under `name`; false when that name is taken. Throws std::system_error, leaving nothing.
bool writeRecord(const HeldFolder &info, const QString &name, const QByteArray &text)
{
    const QByteArray native = name.toUtf8();
    FileDescriptor fd(::openat(info.fd(), native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd && errno == EEXIST)
        return false;
    if (!fd)
        failWithErrno(info.url().appending(name));
    for (qsizetype written = 0; written < text.size();) {
        const ssize_t step = ::write(fd.get(), text.constData() + written, size_t(text.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const int error = step < 0 ? errno : EIO;
            ::unlinkat(info.fd(), native.constData(), 0);
            throw std::system_error(error, std::generic_category(), info.url().appending(name).path().toStdString());
        }
        written += step;
    }
    return true;
}

} // namespace

MoveFailure failure(const FileUrl &file, std::error_code reason)
{
    return MoveFailure(reason, quotedName(file.fileName()) + u" couldn't be moved to the Trash: "_s +
                                   inPlainWords(reason) + u"."_s);
}

Place reserve(const FileUrl &file)
{
    if (!isThere(file))
        throw failure(file, std::make_error_code(std::errc::no_such_file_or_directory));
    try {
        const Can can = canFor(file);
        const QByteArray text = recordText(file, can.top);
        // A name is free when neither a file nor a record has it; the record, made only where none is, takes it.
        for (int number = 1;; ++number) {
            const QString name = numbered(file.fileName(), number);
            if (statusOf(can.files, name))
                continue;
            if (writeRecord(can.info, name + recordSuffix, text))
                return {HeldPlace{can.files, name}, HeldPlace{can.info, name + recordSuffix}};
        }
    } catch (const std::system_error &error) {
        qCWarning(logPlatform) << "No place in the Trash for" << file.path() << error.what();
        throw failure(file, error.code());
    }
}

MoveOutcome moveInto(const Place &place, const FileUrl &file, const FileMover &mover)
{
    try {
        return mover.move(HeldPlace{HeldFolder::open(file.parent()), file.fileName()}, place.file);
    } catch (const std::system_error &error) {
        release(place);
        throw failure(file, error.code());
    }
}

void release(const Place &place)
{
    if (::unlinkat(place.record.folder.fd(), place.record.nativeName().constData(), 0) != 0)
        qCWarning(logPlatform) << "Trash record" << place.record.url().path()
                               << "not taken back:" << qt_error_string(errno);
}

FileUrl move(const FileUrl &file)
{
    const Place place = reserve(file);
    (void)moveInto(place, file);
    return place.url();
}

bool forget(const FileUrl &inTrash)
{
    const std::optional<FileUrl> record = recordOf(inTrash);
    if (!record || isThere(inTrash))
        return false;
    return QFile::remove(record->path());
}

} // namespace pellam::Trash
