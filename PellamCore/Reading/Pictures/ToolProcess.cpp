// One run of a helper program as a child process.
#include "Reading/Pictures/ToolProcess.h"

#include "Foundation/Logging.h"
#include "Platform/FileDescriptor.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

extern char **environ;

namespace pellam {

struct ToolProcess::State
{
    std::mutex lock;
    pid_t pid = -1;
    bool reaped = false; // once set, the pid may belong to another process: never signal it again
    FileDescriptor input;
};

namespace {

struct Pipe
{
    FileDescriptor read;
    FileDescriptor write;
};

std::optional<Pipe> makePipe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// Spawns the child with `input` and `output` as its standard input and output; its error to the null device.
pid_t spawn(const QByteArray &path, int input, int output, int nothing)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, nothing, STDERR_FILENO);
    // Nothing else of this process reaches the child: a descriptor some library left open for its children would
    // otherwise live on in the tool, and keep whatever reads its other end waiting.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The child starts with no blocked signals and the default broken-pipe action, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char *const arguments[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = -1;
    const int failure = posix_spawn(&pid, path.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        errno = failure;
        return -1;
    }
    return pid;
}

// Reads the child's output until it ends, then reaps the child. The reaping is split so that end() never signals
// a process number that was already given back to the system.
void readUntilEnd(std::shared_ptr<void> keep, ToolProcess::Received received, ToolProcess::Ended ended,
                  FileDescriptor output, std::function<void()> reap)
{
    QByteArray chunk(65536, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(output.get(), chunk.data(), size_t(chunk.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        received(chunk.left(count));
    }
    output.reset();
    reap();
    ended();
    keep.reset();
}

} // namespace

std::unique_ptr<ToolProcess> ToolProcess::start(const QString &executable, Received received, Ended ended)
{
    std::optional<Pipe> input = makePipe();
    std::optional<Pipe> output = makePipe();
    FileDescriptor nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!input || !output || !nothing) {
        qCWarning(logReading) << "reader tool: no pipes:" << strerror(errno);
        return nullptr;
    }
    const pid_t pid = spawn(executable.toLocal8Bit(), input->read.get(), output->write.get(), nothing.get());
    if (pid < 0) {
        qCWarning(logReading) << "reader tool" << executable << "did not start:" << strerror(errno);
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->pid = pid;
    state->input = std::move(input->write);
    output->write.reset();
    auto reap = [state] {
        siginfo_t info{};
        while (waitid(P_PID, id_t(state->pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::lock_guard lock(state->lock);
        while (waitpid(state->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        state->reaped = true;
    };
    std::thread(readUntilEnd, state, std::move(received), std::move(ended), std::move(output->read), std::move(reap))
        .detach();
    return std::unique_ptr<ToolProcess>(new ToolProcess(std::move(state)));
}

ToolProcess::ToolProcess(std::shared_ptr<State> state) : m_state(std::move(state)) {}

ToolProcess::~ToolProcess()
{
    end();
}

bool ToolProcess::write(QByteArrayView bytes)
{
    std::lock_guard lock(m_state->lock);
    if (!m_state->input)
        return false;
    // A child that has just exited must give a failed write, not a broken-pipe signal that ends this program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    bool failed = false;
    while (left > 0) {
        const ssize_t count = ::write(m_state->input.get(), data, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            failed = true;
            break;
        }
        data += count;
        left -= count;
    }
    if (failed && errno == EPIPE && !wasPending) {
        const timespec zero{};
        while (sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return !failed;
}

void ToolProcess::end()
{
    std::lock_guard lock(m_state->lock);
    m_state->input.reset();
    if (m_state->reaped)
        return;
    ::kill(m_state->pid, SIGTERM);
    ::kill(m_state->pid, SIGKILL);
}

pid_t ToolProcess::pid() const
{
    return m_state->pid;
}

} // namespace pellam
