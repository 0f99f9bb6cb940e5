// How many bytes this process has read so far, from the kernel's own count: a check of what a reader reads that a
// busy machine cannot change, unlike its time.
#pragma once

#include <QFile>
#include <QtGlobal>

#include <optional>

namespace pellam::test {

// The bytes every thread of this process has asked of read-like system calls since it started, or nothing where the
// kernel does not tell.
inline std::optional<qint64> bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

} // namespace pellam::test
