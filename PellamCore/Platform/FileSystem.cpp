// The computer's own file system: statx (for birth times), directory streams, xattrs and the wall clock.
#include "Platform/FileSystem.h"

#include "Foundation/Logging.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FolderStream.h"
#include "Platform/SystemErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellam {
namespace {

// Answers each question about the disk with a direct system call and turns failure into an empty
// answer. RealFileSystem has no fields, so threads share one object without a lock. The failing
// paths copy errno first, then pass it to logUnless(), which stays silent when the caller counts
// the failure as ordinary absence. Times go through toFileTime(), so statuses, birth times and
// now() all compare in nanoseconds.
FileTime fileTime(const statx_timestamp &stamp)
{
    return toFileTime(stamp.tv_sec, stamp.tv_nsec);
}

// S_IFMT masks off the permission bits: mode 0100644 leaves 0100000, a regular file. A symbolic
// link can appear here only when the status was asked for without following links.
FileStatus::Kind kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return FileStatus::Kind::regular;
    case S_IFDIR:
        return FileStatus::Kind::folder;
    case S_IFLNK:
        return FileStatus::Kind::symbolicLink;
    default:
        return FileStatus::Kind::other;
    }
}

void logUnless(bool absent, const char *step, const FileUrl &file, int error)
{
    if (!absent)
        qCWarning(logPlatform) << step << file.path() << "failed:" << qt_error_string(error);
}

class RealFileSystem final : public FileSystem
{
public:
    std::optional<FileStatus> status(const FileUrl &file, Links links) const override
    {
        struct statx found = {};
        const int flags = links == Links::follow ? 0 : AT_SYMLINK_NOFOLLOW;
        if (statx(AT_FDCWD, file.nativePath().constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &found) != 0) {
            // Copied before anything else runs, since later library calls may overwrite errno.
            const int error = errno;
            // A dangling link, followed, is as absent as a missing file.
            logUnless(meansAbsent(error) || error == ELOOP, "Status of", file, error);
            return std::nullopt;
        }
        FileStatus status;
        status.kind = kindOf(found.stx_mode);
        status.device = quint64(makedev(found.stx_dev_major, found.stx_dev_minor));
        status.inode = quint64(found.stx_ino);
        status.size = qint64(found.stx_size);
        // The kernel sets this bit only when it filled the birth time in. Without the test, the
        // zeroed stamp would pass for a birth in 1970.
        if (found.stx_mask & STATX_BTIME)
            status.born = fileTime(found.stx_btime);
        status.modified = fileTime(found.stx_mtime);
        status.statusChanged = fileTime(found.stx_ctime);
        return status;
    }

    bool isReadable(const FileUrl &file) const override { return access(file.nativePath().constData(), R_OK) == 0; }

    bool readFolder(const FileUrl &folder, const std::function<bool(const QString &name)> &visit) const override
    {
        FolderStream stream = FolderStream::open(folder, Links::follow);
        if (!stream) {
            const int error = errno;
            logUnless(meansAbsent(error), "Listing of", folder, error);
            return false;
        }
        // The name belongs to the stream and holds only until the next call, so it is copied into
        // a QString before `visit` sees it. A read error partway ends the loop as the end of the
        // folder does; next() logs it.
        while (const char *name = stream.next()) {
            if (!visit(QString::fromUtf8(name, qsizetype(std::strlen(name)))))
                break;
        }
        // Also true when `visit` stopped early or the listing broke off; false means only that the
        // folder didn't open.
        return true;
    }

    QByteArray firstBytes(const FileUrl &file, int count) const override
    {
        // Non-blocking, so a pipe or device that sneaks in can't hold the caller.
        const FileDescriptor fd(open(file.nativePath().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd) {
            const int error = errno;
            logUnless(meansAbsent(error), "Opening of", file, error);
            return {};
        }
        QByteArray bytes(count, Qt::Uninitialized);
        const ssize_t read = ::read(fd.get(), bytes.data(), size_t(count));
        if (read < 0) {
            const int error = errno;
            // EAGAIN is what a non-blocking read gives on a pipe with no data yet, so it isn't
            // logged.
            logUnless(error == EAGAIN, "Reading of", file, error);
        }
        // The buffer starts uninitialized, so what read() didn't fill must go: 16 bytes asked of a
        // 5-byte file leave 5.
        bytes.truncate(read > 0 ? qsizetype(read) : 0);
        return bytes;
    }

    std::optional<QByteArray> extendedAttribute(const FileUrl &file, const char *name, Links links) const override
    {
        return xattr::get(file, name, links);
    }

    FileTime now() const override
    {
        return std::chrono::time_point_cast<FileTime::duration>(std::chrono::system_clock::now());
    }
};

} // namespace

const FileSystem &FileSystem::real()
{
    // Built on the first call; the language makes that safe when several threads arrive at once.
    static const RealFileSystem system;
    return system;
}

} // namespace pellam
