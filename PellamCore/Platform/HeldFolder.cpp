// Folders held by O_PATH descriptors and reached one name at a time, never through a link.
#include "Platform/HeldFolder.h"

#include "Foundation/Logging.h"
#include "Platform/MoveError.h"
#include "Platform/SystemErrors.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace pellam {
namespace {

[[noreturn]] void fail(std::error_code reason, const FileUrl &url)
{
    throw std::system_error(reason, url.path().toStdString());
}

[[noreturn]] void failWithErrno(const FileUrl &url)
{
    fail({errno, std::generic_category()}, url);
}

bool isOneName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

} // namespace

HeldFolder::HeldFolder(FileUrl url, FileDescriptor fd, const FileIdentity &identity)
    : m_url(std::move(url)), m_fd(std::make_shared<const FileDescriptor>(std::move(fd))), m_identity(identity)
{}

// O_PATH with O_NOFOLLOW opens a link itself rather than failing, so the look at what was opened tells a link apart
// from a folder, and what was looked at is what stays held. Anything else in the way fails with `inTheWay`.
HeldFolder HeldFolder::opened(int parent, const QByteArray &name, const FileUrl &url, int inTheWay)
{
    FileDescriptor fd(::openat(parent, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status = {};
    if (!fd || ::fstat(fd.get(), &status) != 0)
        failWithErrno(url);
    if (S_ISLNK(status.st_mode))
        fail(MoveError::folderIsLink, url);
    if (!S_ISDIR(status.st_mode))
        fail({inTheWay, std::generic_category()}, url);
    return {url, std::move(fd), FileIdentity::fromStat(status)};
}

HeldFolder HeldFolder::open(const FileUrl &folder)
{
    return opened(AT_FDCWD, folder.nativePath(), folder, ENOTDIR);
}

HeldFolder HeldFolder::child(const QString &name, Missing missing) const
{
    const FileUrl url = m_url.appending(name);
    if (!isOneName(name))
        fail({EINVAL, std::generic_category()}, url);
    const QByteArray native = name.toUtf8();
    if (missing == Missing::fail)
        return opened(fd(), native, url, ENOTDIR);
    // A file where a folder is to be made takes the name the folder wanted, as mkdir(2) tells it. The folder is
    // mostly there already: it is made only when opening finds nothing.
    try {
        return opened(fd(), native, url, EEXIST);
    } catch (const std::system_error &error) {
        if (error.code() != std::errc::no_such_file_or_directory)
            throw;
    }
    if (::mkdirat(fd(), native.constData(), 0777) != 0 && errno != EEXIST)
        failWithErrno(url);
    return opened(fd(), native, url, EEXIST);
}

HeldFolder HeldFolder::descend(const FileUrl &folder, Missing missing) const
{
    if (folder == m_url)
        return *this;
    const QString prefix = m_url.path().endsWith(u'/') ? m_url.path() : m_url.path() + u'/';
    if (!folder.path().startsWith(prefix))
        return open(folder);
    HeldFolder reached = *this;
    for (const QString &name : folder.path().mid(prefix.size()).split(u'/', Qt::SkipEmptyParts))
        reached = reached.child(name, missing);
    return reached;
}

bool HeldFolder::isStillAt() const
{
    struct stat status = {};
    if (::lstat(m_url.nativePath().constData(), &status) != 0) {
        if (const int error = errno; !meansAbsent(error))
            qCWarning(logPlatform) << "Folder" << m_url.path() << "not looked at again:" << qt_error_string(error);
        return false;
    }
    return S_ISDIR(status.st_mode) && FileIdentity::fromStat(status).sharesInode(m_identity);
}

std::optional<FileIdentity> HeldFolder::identityOf(const QString &name) const
{
    struct stat status = {};
    if (::fstatat(fd(), name.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return FileIdentity::fromStat(status);
    if (const int error = errno; !meansAbsent(error))
        qCWarning(logPlatform) << "Identity of" << m_url.appending(name).path()
                               << "not read:" << qt_error_string(error);
    return std::nullopt;
}

} // namespace pellam
