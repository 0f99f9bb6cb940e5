// File identities from lstat.
#include "Platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace pellam {

std::optional<FileIdentity> FileIdentity::of(const FileUrl &url)
{
    struct stat status = {};
    if (url.isEmpty() || ::lstat(QFile::encodeName(url.path()).constData(), &status) != 0)
        return std::nullopt;
    return fromStat(status);
}

FileIdentity FileIdentity::fromStat(const struct stat &status)
{
    return {.device = static_cast<quint64>(status.st_dev),
            .inode = static_cast<quint64>(status.st_ino),
            .size = static_cast<qint64>(status.st_size),
            .modified = static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

bool FileIdentity::isAt(const FileUrl &url) const
{
    const auto there = of(url);
    return there && isSameFile(*there);
}

} // namespace pellam
