// The computer's own file system: statx (for birth times), POSIX directory streams, xattrs and the wall clock.
#include "Platform/FileSystem.h"

#include "Platform/ExtendedAttributes.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace pellam {
namespace {

FileTime fileTime(const statx_timestamp &stamp)
{
    return FileTime(std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec));
}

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

struct FolderCloser
{
    void operator()(DIR *folder) const { closedir(folder); }
};

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

class RealFileSystem final : public FileSystem
{
public:
    std::optional<FileStatus> status(const QString &path, Links links) const override
    {
        struct statx found = {};
        const int flags = links == Links::follow ? 0 : AT_SYMLINK_NOFOLLOW;
        if (statx(AT_FDCWD, QFile::encodeName(path).constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &found) != 0)
            return std::nullopt;
        FileStatus status;
        status.kind = kindOf(found.stx_mode);
        status.size = qint64(found.stx_size);
        if (found.stx_mask & STATX_BTIME)
            status.born = fileTime(found.stx_btime);
        status.modified = fileTime(found.stx_mtime);
        status.statusChanged = fileTime(found.stx_ctime);
        return status;
    }

    bool isReadable(const QString &path) const override
    {
        return access(QFile::encodeName(path).constData(), R_OK) == 0;
    }

    bool readFolder(const QString &path, const std::function<bool(const QString &name)> &visit) const override
    {
        const std::unique_ptr<DIR, FolderCloser> folder(opendir(QFile::encodeName(path).constData()));
        if (!folder)
            return false;
        while (const dirent *entry = readdir(folder.get())) {
            if (!visit(QString::fromUtf8(entry->d_name, qsizetype(std::strlen(entry->d_name)))))
                break;
        }
        return true;
    }

    QByteArray firstBytes(const QString &path, int count) const override
    {
        // Non-blocking, so a pipe or device that sneaks in can't hold the caller.
        const Descriptor file(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (file.get() < 0)
            return {};
        QByteArray bytes(count, Qt::Uninitialized);
        const ssize_t read = ::read(file.get(), bytes.data(), size_t(count));
        bytes.truncate(read > 0 ? qsizetype(read) : 0);
        return bytes;
    }

    std::optional<QByteArray> extendedAttribute(const QString &path, const char *name, Links links) const override
    {
        // The attribute helpers don't follow links; a link itself can't carry user attributes on Linux.
        struct stat link = {};
        if (links == Links::follow && lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const std::unique_ptr<char, decltype(&free)> target(realpath(QFile::encodeName(path).constData(), nullptr),
                                                                &free);
            return target ? xattr::get(QFile::decodeName(target.get()), name) : std::nullopt;
        }
        return xattr::get(path, name);
    }

    FileTime now() const override
    {
        return std::chrono::time_point_cast<FileTime::duration>(std::chrono::system_clock::now());
    }
};

} // namespace

const FileSystem &FileSystem::real()
{
    static const RealFileSystem system;
    return system;
}

} // namespace pellam
