// File identities from stat and lstat.
#include "Platform/FileIdentity.h"

#include "Foundation/Logging.h"
#include "Platform/SystemErrors.h"

#include <sys/stat.h>

namespace pellam {

// Reads what a path holds with a single stat or lstat call and turns the result into an identity;
// isAt() goes through of() again to compare a recorded identity with the present one.
std::optional<FileIdentity> FileIdentity::of(const FileUrl &url, Links links)
{
    if (url.isEmpty())
        return std::nullopt;
    struct stat status = {};
    const QByteArray path = url.nativePath();
    const int result = links == Links::follow ? ::stat(path.constData(), &status) : ::lstat(path.constData(), &status);
    if (result == 0)
        return fromStat(status);
    // errno is copied first, as the logging calls may overwrite it.
    if (const int error = errno; !meansAbsent(error))
        qCWarning(logPlatform) << "Identity of" << url.path() << "not read:" << qt_error_string(error);
    return std::nullopt;
}

FileIdentity FileIdentity::fromStat(const struct stat &status)
{
    return {.device = static_cast<quint64>(status.st_dev),
            .inode = static_cast<quint64>(status.st_ino),
            .size = static_cast<qint64>(status.st_size),
            .modified = toFileTime(status.st_mtim)};
}

bool FileIdentity::isAt(const FileUrl &url) const
{
    const auto there = of(url);
    return there && isSameFile(*there);
}

QString FileIdentity::key() const
{
    // Numbers from 2^63 up turn negative here: device 5 with inode 2^64 - 1 gives "5:-1".
    return QString::number(qint64(device)) + u':' + QString::number(qint64(inode));
}

} // namespace pellam
