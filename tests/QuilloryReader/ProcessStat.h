// The fields of a "/proc/…/stat" file, for the tests that look at the reader tool from outside.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace pellam::test {

// The fields after the command name, which may hold spaces: [0] is the state, so field N of proc(5) is at N - 3.
// Empty when the file can't be read (the process is gone).
inline QList<QByteArray> statFields(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return line.mid(nameEnd + 1).simplified().split(' ');
}

} // namespace pellam::test
