// How much CPU time a process has used, read from "/proc/PID/stat".
#include "Platform/ProcessClock.h"

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pellam::ProcessClock {

namespace {

// After the command name, whose closing parenthesis is the line's last: the state is the first field (the line's
// third), user time the twelfth (14th), system time the thirteenth (15th).
constexpr qsizetype userField = 11;
constexpr qsizetype systemField = 12;

std::optional<QByteArray> statOf(pid_t pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return std::nullopt;
    // One read: the kernel writes the whole line at once, and it is far shorter than this.
    char line[1024];
    ssize_t count = -1;
    do {
        count = ::read(file.get(), line, sizeof line);
    } while (count < 0 && errno == EINTR);
    if (count <= 0)
        return std::nullopt;
    return QByteArray(line, count);
}

} // namespace

std::optional<std::chrono::milliseconds> used(pid_t pid)
{
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (pid <= 0)
        return std::nullopt;
    const std::optional<QByteArray> line = statOf(pid);
    return line ? fromStat(*line, ticksPerSecond) : std::nullopt;
}

std::optional<std::chrono::milliseconds> fromStat(QByteArrayView line, long ticksPerSecond)
{
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0 || ticksPerSecond <= 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.sliced(nameEnd + 1).toByteArray().simplified().split(' ');
    if (fields.size() <= systemField)
        return std::nullopt;
    bool userRead = false;
    bool systemRead = false;
    const qulonglong user = fields[userField].toULongLong(&userRead);
    const qulonglong system = fields[systemField].toULongLong(&systemRead);
    if (!userRead || !systemRead)
        return std::nullopt;
    return std::chrono::milliseconds(qint64((user + system) * 1000 / qulonglong(ticksPerSecond)));
}

} // namespace pellam::ProcessClock
