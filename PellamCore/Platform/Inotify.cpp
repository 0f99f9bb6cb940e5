// inotify and eventfd descriptors, a poll over both, and the parsing of the kernel's packed event records.
#include "Platform/Inotify.h"

#include <QFile>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace pellam {

Inotify::Inotify() : m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

Inotify::~Inotify()
{
    for (const int fd : {m_inotify, m_wake}) {
        if (fd >= 0)
            close(fd);
    }
}

int Inotify::addWatch(const QString &path, quint32 mask)
{
    if (m_inotify < 0)
        return -1;
    return inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), mask);
}

void Inotify::removeWatch(int wd)
{
    inotify_rm_watch(m_inotify, wd);
}

Inotify::Readiness Inotify::wait(std::optional<std::chrono::milliseconds> timeout)
{
    std::array<pollfd, 2> fds{{{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}}};
    const int limit = timeout ? int(std::max<qint64>(0, timeout->count())) : -1;
    if (poll(fds.data(), fds.size(), limit) <= 0)
        return {};
    Readiness readiness{(fds[0].revents & POLLIN) != 0, (fds[1].revents & POLLIN) != 0};
    if (readiness.woken) {
        eventfd_t drained = 0;
        eventfd_read(m_wake, &drained);
    }
    return readiness;
}

void Inotify::wake()
{
    eventfd_write(m_wake, 1);
}

std::vector<InotifyEvent> Inotify::read()
{
    std::vector<InotifyEvent> events;
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t size = ::read(m_inotify, buffer.data(), buffer.size());
        if (size <= 0) {
            if (size < 0 && errno == EINTR)
                continue;
            return events;
        }
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= size;) {
            inotify_event header;
            std::memcpy(&header, buffer.data() + offset, sizeof header);
            const char *name = buffer.data() + offset + sizeof header;
            const qsizetype length = header.len ? qsizetype(strnlen(name, header.len)) : 0;
            events.push_back({header.wd, header.mask, QFile::decodeName(QByteArray(name, length))});
            offset += ssize_t(sizeof header + header.len);
        }
    }
}

} // namespace pellam
