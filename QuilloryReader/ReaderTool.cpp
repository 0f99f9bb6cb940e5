// The reader tool's whole run: its own environment, the ready line, then one answer for every request until input ends.
#include "ReaderTool.h"

#include "LineInput.h"

#include "Async/ThreadPriority.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace pellam::reader {

namespace {

// The only environment the tool runs in. The OpenMP runtime under the recognizer reads its thread limit once, when
// it is loaded, so the limit has to be there when the process starts: the tool starts itself again with it.
constexpr const char *ownEnvironment = "OMP_THREAD_LIMIT=1";

bool hasOwnEnvironment()
{
    return environ != nullptr && environ[0] != nullptr && std::strcmp(environ[0], ownEnvironment) == 0 &&
           environ[1] == nullptr;
}

// Nothing of the caller's environment reaches the tool: no data folder, plugin path or thread setting of theirs.
void takeOwnEnvironment()
{
    if (hasOwnEnvironment())
        return;
    char name[] = "QuilloryReader";
    char limit[] = "OMP_THREAD_LIMIT=1";
    char *arguments[] = {name, nullptr};
    char *environment[] = {limit, nullptr};
    ::execve("/proc/self/exe", arguments, environment);
    // Without /proc the tool still runs, with the environment cleared; only OpenMP's limit may not hold.
    ::clearenv();
    ::setenv("OMP_THREAD_LIMIT", "1", 1);
}

// The tool never writes to standard error, and a client that went away must not end it with SIGPIPE.
void quietStreams()
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

// The client closing its end of the input ends the tool at once, also while every turn is taken and no line is
// read: nothing of it outlives the application. Lines still in the pipe then go unanswered, like readings under way.
void endWhenInputCloses()
{
    std::thread([] {
        pollfd input{STDIN_FILENO, 0, 0}; // no events asked: poll returns only when the writers are gone
        while (::poll(&input, 1, -1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }).detach();
}

// A request line is a path and a few short fields; anything longer is not a request.
constexpr qsizetype longestLine = 1 << 20;

} // namespace

void run(PictureReader read)
{
    takeOwnEnvironment();
    quietStreams();
    // Below the application's window, before any thread starts, so that every one of them inherits it.
    ThreadPriority::lowerCurrentThread();
    ReadingWorkers workers(STDOUT_FILENO, std::move(read));
    workers.send(encodeAnswer({}));
    endWhenInputCloses();
    while (const auto line = nextLine(STDIN_FILENO, longestLine)) {
        if (auto request = decodeRequest(*line))
            workers.hand(std::move(*request));
    }
    // Readings under way are abandoned unanswered.
    ::_exit(0);
}

} // namespace pellam::reader
