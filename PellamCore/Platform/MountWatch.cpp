// The mount table watched through the kernel's POLLPRI mark and compared with the table read last.
#include "Platform/MountWatch.h"

#include "Foundation/Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pellam {

MountWatch::Sources MountWatch::kernel()
{
    return {QStringLiteral("/proc/self/mountinfo"), [] { return MountTable::read(); }, MountTable::removableRoots()};
}

MountWatch::MountWatch(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    if (m_sources.table)
        m_volumes = MountTable::volumesUnder(m_sources.table(), m_sources.roots);
    if (m_sources.events.isEmpty())
        return;
    m_descriptor = ::open(m_sources.events.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0) {
        qCWarning(logPlatform) << "Mounts not watched:" << m_sources.events << std::strerror(errno);
        return;
    }
    // The kernel clears the mark as it answers the poll, so each change is heard once.
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (m_sources.table)
            compare(m_sources.table());
    });
}

MountWatch::~MountWatch()
{
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void MountWatch::compare(const QList<MountTable::Mount> &table)
{
    const QList<FileUrl> volumes = MountTable::volumesUnder(table, m_sources.roots);
    const QList<FileUrl> before = std::exchange(m_volumes, volumes);
    for (const FileUrl &volume : volumes)
        if (!before.contains(volume))
            emit mounted(volume);
    for (const FileUrl &volume : before)
        if (!volumes.contains(volume))
            emit unmounted(volume);
}

} // namespace pellam
