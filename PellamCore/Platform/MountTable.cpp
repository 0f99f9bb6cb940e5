// Mount tables in the kernel's format, and the volumes below the desktop's mount roots.
#include "Platform/MountTable.h"

#include "Foundation/Logging.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace pellam::MountTable {
namespace {

// The kernel writes space, tab, new line and backslash in a field as a backslash and three octal digits.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype at = 0; at < field.size(); ++at) {
        const auto isOctal = [&field](qsizetype index) {
            return index < field.size() && field[index] >= '0' && field[index] <= '7';
        };
        if (field[at] == '\\' && isOctal(at + 1) && isOctal(at + 2) && isOctal(at + 3)) {
            plain.append(char((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0')));
            at += 3;
        } else {
            plain.append(field[at]);
        }
    }
    return plain;
}

QString userName()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QList<Mount> parse(QByteArrayView text)
{
    QList<Mount> mounts;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray point = unescaped(fields[1]);
        if (!point.startsWith('/'))
            continue;
        mounts.append(Mount{QString::fromUtf8(unescaped(fields[0])), FileUrl::fromNativePath(point),
                            QString::fromUtf8(unescaped(fields[2]))});
    }
    return mounts;
}

QList<Mount> read(const FileUrl &table)
{
    QFile file(table.path());
    // The kernel's table reports no size: read until the end.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logPlatform) << "Mount table" << table.path() << "not read:" << file.errorString();
        return {};
    }
    return parse(file.readAll());
}

QStringList removableRoots()
{
    const QString user = userName();
    if (user.isEmpty())
        return {QStringLiteral("/media")};
    return {QStringLiteral("/media/") + user, QStringLiteral("/media"), QStringLiteral("/run/media/") + user};
}

QList<FileUrl> volumesUnder(const QList<Mount> &mounts, const QStringList &roots)
{
    QList<FileUrl> volumes;
    for (const Mount &mount : mounts) {
        const QString &point = mount.point.path();
        const bool below = std::any_of(roots.begin(), roots.end(), [&point](const QString &root) {
            return point.startsWith(FileUrl::fromPath(root).path() + u'/');
        });
        // A user's folder under /media is a root of its own, not a volume.
        const bool isRoot = std::any_of(roots.begin(), roots.end(), [&point](const QString &root) {
            return FileUrl::fromPath(root).path() == point;
        });
        if (below && !isRoot && !volumes.contains(mount.point))
            volumes.append(mount.point);
    }
    return volumes;
}

} // namespace pellam::MountTable
