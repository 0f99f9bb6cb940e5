// inotify and eventfd descriptors, a poll over both, and the parsing of the kernel's packed event records.
#include "Platform/Inotify.h"

#include "Foundation/Logging.h"

#include <QFile>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace pellam {
namespace {

// Lets one thread sleep in a single poll() until folder events are queued or another thread calls
// wake(). wait() empties the eventfd itself but leaves the inotify events in the kernel's queue,
// so read() has to follow a result with `events` or the next wait() returns at once. Both
// descriptors are non-blocking, which lets read() go on until the queue is empty.
void logFailure(const char *step)
{
    // Copied first, because writing the log line may change errno.
    const int error = errno;
    qCWarning(logPlatform) << "inotify:" << step << "failed:" << qt_error_string(error);
}

} // namespace

Inotify::Inotify() : m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!isValid())
        logFailure("making an instance");
}

int Inotify::addWatch(const FileUrl &folder, quint32 mask)
{
    if (!m_inotify)
        return -1;
    return inotify_add_watch(m_inotify.get(), folder.nativePath().constData(), mask);
}

void Inotify::removeWatch(int wd)
{
    if (inotify_rm_watch(m_inotify.get(), wd) != 0 && errno != EINVAL)
        logFailure("removing a watch");
}

Inotify::Readiness Inotify::wait(std::optional<std::chrono::milliseconds> timeout)
{
    std::array<pollfd, 2> fds{{{m_inotify.get(), POLLIN, 0}, {m_wake.get(), POLLIN, 0}}};
    // poll() takes a negative limit as no limit, so a timeout of -5 ms becomes 0 and returns at
    // once.
    const int limit = timeout ? int(std::max<qint64>(0, timeout->count())) : -1;
    const int ready = poll(fds.data(), fds.size(), limit);
    if (ready < 0 && errno != EINTR)
        logFailure("waiting");
    // A signal (EINTR) looks like a timeout here: nothing ready, so the caller decides whether to
    // wait again.
    if (ready <= 0)
        return {};
    Readiness readiness{(fds[0].revents & POLLIN) != 0, (fds[1].revents & POLLIN) != 0};
    eventfd_t drained = 0;
    // Reading sets the counter back to 0, so three wake() calls before this point end as one
    // wake-up.
    if (readiness.woken && eventfd_read(m_wake.get(), &drained) != 0 && errno != EAGAIN)
        logFailure("taking a wake-up");
    return readiness;
}

void Inotify::wake()
{
    // A full counter (EAGAIN) means a wake-up is pending already.
    if (eventfd_write(m_wake.get(), 1) != 0 && errno != EAGAIN)
        logFailure("waking");
}

std::vector<InotifyEvent> Inotify::read()
{
    std::vector<InotifyEvent> events;
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t size = ::read(m_inotify.get(), buffer.data(), buffer.size());
        if (size <= 0) {
            if (size < 0 && errno == EINTR)
                continue;
            if (size < 0 && errno != EAGAIN)
                logFailure("reading events");
            return events;
        }
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= size;) {
            inotify_event header;
            std::memcpy(&header, buffer.data() + offset, sizeof header);
            const char *name = buffer.data() + offset + sizeof header;
            const qsizetype length = header.len ? qsizetype(strnlen(name, header.len)) : 0;
            events.push_back({header.wd, header.mask, QFile::decodeName(QByteArray(name, length))});
            // `len` counts the padding NULs too: with a 16-byte header, "a.txt" padded to 16 bytes
            // puts the next record 32 bytes on.
            offset += ssize_t(sizeof header + header.len);
        }
    }
}

} // namespace pellam
