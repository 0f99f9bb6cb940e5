// The self-pipe between the signal handler and the event loop.
#include "Shell/StopSignals.h"

#include "Look/AppLogging.h"

#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellam {
namespace {

// The handler's end [0] and the notifier's end [1]; -1 while no StopSignals lives.
int sockets[2] = {-1, -1};

void handle(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &number, 1);
    errno = saved;
}

struct sigaction install(int signal)
{
    struct sigaction action = {};
    action.sa_handler = &handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction old = {};
    ::sigaction(signal, &action, &old);
    return old;
}

sigset_t stops()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void StopSignals::holdBack()
{
    const sigset_t set = stops();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopSignals::letThrough()
{
    const sigset_t set = stops();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) == 0) {
        m_notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readSignal);
        m_oldTerm = install(SIGTERM);
        m_oldInt = install(SIGINT);
    } else {
        qCWarning(logShell) << "No orderly quit on SIGTERM:" << std::strerror(errno);
        sockets[0] = sockets[1] = -1;
    }
    // Stops held back at start reach the handlers now, or end the process as they would have.
    letThrough();
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    delete m_notifier;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

void StopSignals::readSignal()
{
    char number = 0;
    while (::read(sockets[1], &number, 1) == 1)
        emit stopRequested(number);
}

} // namespace pellam
