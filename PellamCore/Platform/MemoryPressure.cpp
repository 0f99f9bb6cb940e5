// A pressure-stall trigger: the kernel marks the file with POLLPRI each time the threshold is crossed.
#include "Platform/MemoryPressure.h"

#include "Foundation/Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pellam {

MemoryPressure::MemoryPressure(const QString &file, QObject *parent) : QObject(parent)
{
    // Unprivileged triggers need a window that is a multiple of 2 seconds.
    static constexpr char trigger[] = "some 150000 2000000";
    m_descriptor = ::open(file.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_descriptor >= 0 && ::write(m_descriptor, trigger, sizeof trigger) < 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (m_descriptor < 0) {
        qCWarning(logPlatform) << "memory pressure not watched:" << file << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MemoryPressure::pressed);
}

MemoryPressure::~MemoryPressure()
{
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace pellam
