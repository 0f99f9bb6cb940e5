/*
 * Reads a process's program file and parent from "/proc", then climbs from a process through its
 * parents by way of the caller's lookup, stopping at the first match or failed lookup.
 */
#include "Platform/ProcessChain.h"

#include <QFile>
#include <QFileInfo>

namespace pellam::ProcessChain {

std::optional<Process> read(pid_t pid)
{
    // Also ends a climb: the topmost process has parent 0, which names no process.
    if (pid <= 0)
        return std::nullopt;
    const QString folder = QStringLiteral("/proc/") + QString::number(pid);
    const QString program = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
    QFile status(folder + QStringLiteral("/status"));
    if (program.isEmpty() || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "PPid:\t1234". The kernel escapes line breaks in the process's name, the one line a process writes itself.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("PPid:"))
            continue;
        bool number = false;
        // Skips the five characters of "PPid:"; trimming drops the tab and line break, so
        // "PPid:\t1234\n" gives 1234.
        const int parent = line.mid(5).trimmed().toInt(&number);
        if (!number)
            return std::nullopt;
        return Process{program, pid_t(parent)};
    }
    return std::nullopt;
}

bool startedBy(pid_t pid, const QStringList &programs, const QStringList &starters, const Look &look)
{
    const auto process = look(pid);
    // Compared as a full path, unlike the starters below.
    if (!process || !programs.contains(process->program))
        return false;
    pid_t above = process->parent;
    // Generation 0 tests the parent, 1 the grandparent; a starter further up is not found.
    for (int generation = 0; generation < 2; ++generation) {
        const auto starter = look(above);
        if (!starter)
            return false;
        if (starters.contains(QFileInfo(starter->program).fileName()))
            return true;
        above = starter->parent;
    }
    return false;
}

} // namespace pellam::ProcessChain
