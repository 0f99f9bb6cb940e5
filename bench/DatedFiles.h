// Files written for the benchmarks' folders, dated in the past so that a folder listing takes them for finished.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace pellam::bench {

// Dated ten minutes back, so that a folder listing doesn't take the file for one still being written. Any thread; a
// file that can't be written or dated ends the program.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Flushed before the date is set: bytes still buffered would date the file now when they reach the disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime))
        qFatal("can't write %s", qPrintable(path));
}

} // namespace pellam::bench
