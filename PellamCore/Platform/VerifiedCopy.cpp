// Verified copies: data, attributes and times, fsync, then a read-back compared by SHA-256.
#include "Platform/VerifiedCopy.h"

#include "Foundation/Logging.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/MoveError.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

namespace pellam {
namespace {

constexpr size_t chunkSize = 1 << 20;

[[noreturn]] void fail(std::error_code code, const FileUrl &url)
{
    throw std::system_error(code, "can't copy \u201C" + url.path().toStdString() + "\u201D");
}

[[noreturn]] void failWithErrno(const FileUrl &url)
{
    fail({errno, std::generic_category()}, url);
}

// Removes the half-made copy unless the copy succeeded.
class CopyGuard
{
public:
    explicit CopyGuard(const HeldPlace &copy) : m_copy(copy) {}
    CopyGuard(const CopyGuard &) = delete;
    CopyGuard &operator=(const CopyGuard &) = delete;
    ~CopyGuard()
    {
        if (!m_copy || ::unlinkat(m_copy->folder.fd(), m_copy->nativeName().constData(), 0) == 0)
            return;
        const int error = errno;
        qCWarning(logPlatform) << "Unfinished copy" << m_copy->url().path() << "left behind:" << qt_error_string(error);
    }
    void keep() { m_copy.reset(); }

private:
    std::optional<HeldPlace> m_copy;
};

// The open file itself, for calls that take a path: the kernel resolves this link to the very file opened.
FileUrl opened(int fd)
{
    return FileUrl::fromPath(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

bool writeAll(int fd, const char *data, size_t size, const FileSystemCalls &calls)
{
    while (size > 0) {
        const ssize_t written = calls.write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies every byte from `in` to `out` and answers the SHA-256 of what was read; -1 bytes on failure (errno set).
std::pair<qint64, QByteArray> copyData(int in, int out, const FileSystemCalls &calls)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(chunkSize);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !writeAll(out, buffer.data(), static_cast<size_t>(got), calls)))
            return {-1, {}};
        if (got == 0)
            return {total, hash.result()};
        hash.addData(QByteArrayView(buffer.data(), got));
        total += got;
    }
}

// The SHA-256 of the whole file, read from its start; nothing on a read error.
std::optional<QByteArray> hashOf(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(chunkSize);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return hash.result();
        hash.addData(QByteArrayView(buffer.data(), got));
        offset += got;
    }
}

// False with errno set when an attribute can't be written for a reason other than the file system keeping none.
bool copyUserAttributes(int in, int out)
{
    const FileUrl source = opened(in);
    const FileUrl copy = opened(out);
    for (const QString &name : xattr::userNames(source, Links::follow)) {
        const QByteArray key = name.toUtf8();
        const auto value = xattr::get(source, key.constData(), Links::follow);
        if (!value)
            continue; // removed while we looked
        if (!xattr::set(copy, key.constData(), *value, Links::follow))
            return errno == ENOTSUP || errno == EOPNOTSUPP;
    }
    return true;
}

} // namespace

CopiedFile copyVerified(const HeldPlace &from, const HeldPlace &to, const FileSystemCalls &calls)
{
    const FileUrl source = from.url();
    const FileUrl copy = to.url();
    const FileDescriptor in(
        ::openat(from.folder.fd(), from.nativeName().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in && errno == ELOOP)
        fail(MoveError::notAFile, source);
    if (!in)
        failWithErrno(source);
    struct stat before = {};
    if (::fstat(in.get(), &before) != 0)
        failWithErrno(source);
    if (!S_ISREG(before.st_mode))
        fail(MoveError::notAFile, source);

    const FileDescriptor out(::openat(to.folder.fd(), to.nativeName().constData(),
                                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        failWithErrno(source);
    CopyGuard guard(to);

    const auto [copied, sourceHash] = copyData(in.get(), out.get(), calls);
    if (copied < 0 || !copyUserAttributes(in.get(), out.get()) || ::fchmod(out.get(), before.st_mode & 0777) != 0)
        failWithErrno(source);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::futimens(out.get(), times) != 0 || ::fsync(out.get()) != 0)
        failWithErrno(source);

    struct stat after = {};
    struct stat made = {};
    if (::fstat(in.get(), &after) != 0 || ::fstat(out.get(), &made) != 0)
        failWithErrno(source);
    if (FileIdentity::fromStat(before) != FileIdentity::fromStat(after) || copied != before.st_size ||
        made.st_size != before.st_size)
        fail(MoveError::copyDiffers, source);

    // Read the copy back from the disk rather than from the page cache, without touching its access time. Either
    // hint may be refused; the read-back then still compares every byte.
    if (::fcntl(out.get(), F_SETFL, O_RDWR | O_NOATIME) != 0) {
        const int error = errno;
        qCWarning(logPlatform) << "Copy" << copy.path() << "read back without O_NOATIME:" << qt_error_string(error);
    }
    if (const int error = ::posix_fadvise(out.get(), 0, 0, POSIX_FADV_DONTNEED))
        qCWarning(logPlatform) << "Copy" << copy.path() << "may be read back from memory:" << qt_error_string(error);
    if (hashOf(out.get()) != sourceHash)
        fail(MoveError::copyDiffers, source);

    guard.keep();
    return {FileIdentity::fromStat(before), FileIdentity::fromStat(made)};
}

} // namespace pellam
