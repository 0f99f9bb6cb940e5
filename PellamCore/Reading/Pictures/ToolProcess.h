// One run of a helper program as a child process: its input on a pipe, its output read on a thread of its own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>

namespace pellam {

// The owner holds the handle; ending it (or destroying it) ends the child. The output is read on a detached thread
// that calls `received` with each chunk, then reaps the child and calls `ended` once: both run on that thread, and
// must not destroy the handle there. The child's standard error goes to the null device, and it inherits no other
// descriptor. write() and end() may be called from any thread, one at a time.
class ToolProcess
{
public:
    using Received = std::function<void(QByteArray)>;
    using Ended = std::function<void()>;

    // Starts `executable` with no arguments and this process's environment. Nothing when it cannot be started (one
    // log line says why).
    static std::unique_ptr<ToolProcess> start(const QString &executable, Received received, Ended ended);

    ~ToolProcess();
    ToolProcess(const ToolProcess &) = delete;
    ToolProcess &operator=(const ToolProcess &) = delete;

    // Writes all of `bytes` to the child's input; false when that failed, also when the child has gone (never a
    // broken-pipe signal).
    [[nodiscard]] bool write(QByteArrayView bytes);
    // Closes the input, asks the child to terminate, then kills it (signal 9), unless it was already reaped.
    void end();

    pid_t pid() const;

private:
    struct State;
    explicit ToolProcess(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace pellam
