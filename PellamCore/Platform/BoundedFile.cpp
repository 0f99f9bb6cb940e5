// Opening a user's file without blocking, checking what was opened, and bounded positional reads.
#include "Platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pellam {

std::optional<BoundedFile> BoundedFile::open(const FileUrl &url, Links links)
{
    const int noFollow = links == Links::follow ? 0 : O_NOFOLLOW;
    FileDescriptor file(::open(url.nativePath().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow));
    struct stat status = {};
    // The path may have changed since anyone looked at it: what counts is what the descriptor holds.
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return BoundedFile(std::move(file), qint64(status.st_size));
}

std::optional<QByteArray> BoundedFile::firstBytes(const FileUrl &url, qint64 most, Links links)
{
    const auto file = open(url, links);
    if (!file)
        return std::nullopt;
    return file->read(0, most);
}

std::optional<QByteArray> BoundedFile::read(qint64 offset, qint64 most) const
{
    if (offset < 0)
        return std::nullopt;
    const qint64 wanted = std::max<qint64>(0, std::min(most, m_size - offset));
    QByteArray bytes(wanted, Qt::Uninitialized);
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t step = ::pread(m_file.get(), bytes.data() + got, size_t(wanted - got), off_t(offset + got));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return std::nullopt;
        if (step == 0)
            break; // shrunk since it was opened
        got += step;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace pellam
