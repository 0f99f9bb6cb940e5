// Copies of one file with its attributes and times: verified ones flushed and read back, compared by XXH3-128;
// unflushed ones copied inside the kernel, for a run that is flushed at once.
#include "Platform/VerifiedCopy.h"

#include "Foundation/Logging.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/MoveError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xxhash.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace pellam {
namespace {

constexpr size_t chunkSize = 1 << 20;

// A running XXH3-128: it finds any accidental change in a copy, and reads at memory speed, where a cryptographic hash
// made the copy several times slower than the disk.
class Digest
{
public:
    Digest() : m_state(XXH3_createState(), XXH3_freeState)
    {
        if (!m_state || XXH3_128bits_reset(m_state.get()) != XXH_OK)
            throw std::bad_alloc();
    }
    void add(const char *data, size_t size) { XXH3_128bits_update(m_state.get(), data, size); }
    XXH128_hash_t result() const { return XXH3_128bits_digest(m_state.get()); }

private:
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> m_state;
};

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

// Copies every byte from `in` to `out` and answers the digest of what was read; -1 bytes on failure (errno set).
std::pair<qint64, XXH128_hash_t> copyData(int in, int out, const FileSystemCalls &calls)
{
    Digest hash;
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
        hash.add(buffer.data(), static_cast<size_t>(got));
        total += got;
    }
}

// Copies every byte from `in` to `out` inside the kernel, as `cp` does; -1 on failure (errno set), and nothing when
// the two file systems can't copy between themselves, so the caller copies through memory instead.
std::optional<qint64> copyInKernel(int in, int out)
{
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && total == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            return std::nullopt;
        if (got <= 0)
            return got < 0 ? -1 : total;
        total += got;
    }
}

// The digest of the whole file, read from its start; nothing on a read error.
std::optional<XXH128_hash_t> hashOf(int fd)
{
    Digest hash;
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
        hash.add(buffer.data(), static_cast<size_t>(got));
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

// The copy of copyVerified() and copyUnflushed(): flushed and read back only when `check` says so.
CopiedFile copyChecked(const HeldPlace &from, const HeldPlace &to, const FileSystemCalls &calls, bool check)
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

    const std::optional<qint64> inKernel = check ? std::nullopt : copyInKernel(in.get(), out.get());
    const auto [copied, sourceHash] =
        inKernel ? std::pair(*inKernel, XXH128_hash_t{}) : copyData(in.get(), out.get(), calls);
    if (copied < 0 || !copyUserAttributes(in.get(), out.get()) || ::fchmod(out.get(), before.st_mode & 0777) != 0)
        failWithErrno(source);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::futimens(out.get(), times) != 0 || (check && ::fsync(out.get()) != 0))
        failWithErrno(source);

    struct stat after = {};
    struct stat made = {};
    if (::fstat(in.get(), &after) != 0 || ::fstat(out.get(), &made) != 0)
        failWithErrno(source);
    if (FileIdentity::fromStat(before) != FileIdentity::fromStat(after) || copied != before.st_size ||
        made.st_size != before.st_size)
        fail(MoveError::copyDiffers, source);
    if (!check) {
        guard.keep();
        return {FileIdentity::fromStat(before), FileIdentity::fromStat(made)};
    }

    // Read the copy back from the disk rather than from the page cache, without touching its access time. Either
    // hint may be refused; the read-back then still compares every byte.
    if (::fcntl(out.get(), F_SETFL, O_RDWR | O_NOATIME) != 0) {
        const int error = errno;
        qCWarning(logPlatform) << "Copy" << copy.path() << "read back without O_NOATIME:" << qt_error_string(error);
    }
    if (const int error = ::posix_fadvise(out.get(), 0, 0, POSIX_FADV_DONTNEED))
        qCWarning(logPlatform) << "Copy" << copy.path() << "may be read back from memory:" << qt_error_string(error);
    const std::optional<XXH128_hash_t> readBack = hashOf(out.get());
    if (!readBack || !XXH128_isEqual(*readBack, sourceHash))
        fail(MoveError::copyDiffers, source);

    guard.keep();
    return {FileIdentity::fromStat(before), FileIdentity::fromStat(made)};
}

} // namespace

CopiedFile copyVerified(const HeldPlace &from, const HeldPlace &to, const FileSystemCalls &calls)
{
    return copyChecked(from, to, calls, true);
}

CopiedFile copyUnflushed(const HeldPlace &from, const HeldPlace &to, const FileSystemCalls &calls)
{
    return copyChecked(from, to, calls, false);
}

// A descriptor that can be read, as the held one can't, so that syncfs() takes it; opened now, so that it reports
// the failed writes from now on.
FileSystemWrites::FileSystemWrites(const HeldFolder &folder)
    : m_folder(std::make_shared<const FileDescriptor>(
          ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)))
{}

int FileSystemWrites::flush() const
{
    if (!*m_folder)
        return EBADF;
    return ::syncfs(m_folder->get()) == 0 ? 0 : errno;
}

} // namespace pellam
