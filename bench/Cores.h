// The cores this benchmark runs on: every thread of the process, and every thread and program it starts later, pinned
// to a set of them, so that the engine and its peer get the same cores.
#pragma once

#include <QDir>
#include <QString>

#include <sched.h>

#include <cstdio>
#include <cstdlib>

// The cores the calling thread may run on.
inline cpu_set_t allowedCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        std::perror("sched_getaffinity");
    return cores;
}

// The first of `cores` alone.
inline cpu_set_t firstOf(const cpu_set_t &cores)
{
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &cores)) {
            CPU_SET(cpu, &first);
            break;
        }
    }
    return first;
}

// Every thread of the process at once: a pool's threads, made when it was, keep the cores they were made with.
// Fails the benchmark when a thread can't be pinned, since its figures would not be what they say.
inline void pinProcess(const cpu_set_t &cores)
{
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        if (sched_setaffinity(pid_t(thread.toInt()), sizeof cores, &cores) != 0) {
            std::perror("sched_setaffinity");
            std::exit(1);
        }
    }
}
