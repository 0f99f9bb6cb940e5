// Who started whom: the program file a running process runs and its parent, read from "/proc".
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <optional>

// Stateless; any thread. Reading never fails: a process that is gone, or not the user's own, gives nothing.
namespace pellam::ProcessChain {

struct Process
{
    // The program file, as the kernel names it: links resolved, and " (deleted)" after it once the file was replaced.
    QString program;
    pid_t parent = 0;

    friend bool operator==(const Process &, const Process &) = default;
};

// How a process is looked up: `read` on this machine, a table in tests.
using Look = std::function<std::optional<Process>(pid_t)>;

// Process `pid` from "/proc/PID/exe" and "/proc/PID/status".
[[nodiscard]] std::optional<Process> read(pid_t pid);

// Whether `pid` runs one of the program files `programs` and was started by a program file named one of `starters`
// (its file name alone), as its parent or its parent's parent (a shell a script runs in). A process that can't be
// looked up counts as no such start.
[[nodiscard]] bool startedBy(pid_t pid, const QStringList &programs, const QStringList &starters,
                             const Look &look = read);

} // namespace pellam::ProcessChain
