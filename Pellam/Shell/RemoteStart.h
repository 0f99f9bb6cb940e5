// A start of `quillory` while another process of the session is the application: it hands its command line over to
// that one through the session bus and ends.
#pragma once

#include "Shell/CommandLine.h"

#include <QDBusConnection>
#include <QString>

#include <chrono>

namespace pellam {

// Main thread of a process that runs no application of its own; waits in local event loops, so the answering
// process may even be this one (tests).
namespace RemoteStart {

// What the start prints and its exit code: 0 when handed over, 1 when the bus or the application failed (the
// error's message goes to standard error).
struct Outcome
{
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Where the application is started when no process owns its name, and how long its name is waited for.
struct Starter
{
    QString program;
    std::chrono::milliseconds wait = std::chrono::seconds(10);
};

// Links and paths go to Open (a file-manager action to Service, neither to Activate); a verb to its action, whose
// dialog is printed. When no process owns the name, the application is started detached (with --at-login for a
// verb or an action, so that no window shows; for a verb marked to end once it has answered) and its name waited
// for. A verb whose application goes away without answering says so, not in the bus's words.
[[nodiscard]] Outcome run(const CommandLine &line, QDBusConnection bus, const Starter &starter);

} // namespace RemoteStart
} // namespace pellam
