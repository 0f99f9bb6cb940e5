// The mounted file systems as the kernel lists them (/proc/self/mounts), and the volumes of removable media among
// them.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Pure functions but read(), which reads one file; any thread may call them. None fails: what can't be read is
// empty (one log line).
namespace pellam::MountTable {

// One line of the table. A plain value.
struct Mount
{
    QString source; // the device or the file system's own name
    FileUrl point;  // where it is mounted
    QString type;   // "vfat", "exfat", "ext4"…

    friend bool operator==(const Mount &, const Mount &) = default;
};

// The lines of a table in the kernel's format: source, mount point, type and options, separated by white space,
// with space, tab, new line and backslash written as octal escapes ("\040"). Lines with fewer than three fields, or a
// mount point that is not absolute, are passed over.
QList<Mount> parse(QByteArrayView text);

// The table of this process's mounts, or of `table` for a stand-in.
QList<Mount> read(const FileUrl &table = FileUrl::fromPath(QStringLiteral("/proc/self/mounts")));

// Where the desktop mounts removable media for the user: /media/USER and /media itself (udisks, usbmount) and
// /run/media/USER.
QStringList removableRoots();

// The mount points that lie below one of `roots`, in the table's order, each once.
QList<FileUrl> volumesUnder(const QList<Mount> &mounts, const QStringList &roots);

} // namespace pellam::MountTable
