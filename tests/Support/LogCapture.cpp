// The capturing message handler and the hold on a logging thread.
#include "Support/LogCapture.h"

#include <QStringList>

#include <atomic>

namespace pellam::test {
namespace {

// A Qt message handler is a bare function with no object attached, so handle() finds the capture
// here; atomic because any thread may log.
std::atomic<LogCapture *> current = nullptr;

} // namespace

LogCapture::LogCapture()
{
    current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    release();
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

QStringList LogCapture::messages(const char *category) const
{
    const std::lock_guard lock(m_mutex);
    QStringList found;
    for (const Line &line : m_lines) {
        if (line.category == QLatin1StringView(category))
            found.append(line.message);
    }
    return found;
}

void LogCapture::holdOtherThreads()
{
    const std::lock_guard lock(m_mutex);
    // The index the next line will get: with 3 lines stored it is 3, and waitForLine() gives
    // m_lines[3] once there are 4.
    m_heldFrom = m_lines.size();
    m_released = false;
}

LogCapture::Line LogCapture::waitForLine()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_heldFrom >= 0 && m_lines.size() > m_heldFrom; });
    return m_lines[m_heldFrom];
}

void LogCapture::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (LogCapture *capture = current)
        capture->take({QString::fromLatin1(context.category), message, QThread::currentThread()});
    // A held line gets here only after release(), so the handler before sees it late.
    if (LogCapture *capture = current; capture && capture->m_previous)
        capture->m_previous(type, context, message);
}

void LogCapture::take(const Line &line)
{
    std::unique_lock lock(m_mutex);
    m_lines.append(line);
    // Told before the wait below, so waitForLine() can return the line while its thread still
    // stands here. That wait gives up the mutex, so others can log or read.
    m_changed.notify_all();
    if (m_heldFrom >= 0 && line.thread != m_home)
        m_changed.wait(lock, [this] { return m_released; });
}

} // namespace pellam::test
