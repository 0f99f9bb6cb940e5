// The reader tool's three reading threads and the one lock its answer lines are written under.
#include "ReadingWorkers.h"

#include <cerrno>
#include <thread>
#include <unistd.h>

namespace pellam::reader {

ReadingWorkers::ReadingWorkers(int output, PictureReader read) : m_output(output), m_read(std::move(read))
{
    for (int i = 0; i < turns; ++i)
        std::thread([this] { work(); }).detach();
}

void ReadingWorkers::hand(ReaderRequest request)
{
    m_turns.acquire();
    {
        const std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(request));
    }
    m_queued.notify_one();
}

void ReadingWorkers::send(const QByteArray &line)
{
    const std::lock_guard lock(m_writing);
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t wrote = ::write(m_output, line.constData() + written, size_t(line.size() - written));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        written += wrote;
    }
}

void ReadingWorkers::work()
{
    // The engines are loaded on this thread and used only here.
    Recognizers recognizers;
    for (;;) {
        ReaderRequest request;
        {
            std::unique_lock lock(m_queueLock);
            m_queued.wait(lock, [this] { return !m_queue.empty(); });
            request = std::move(m_queue.front());
            m_queue.pop_front();
        }
        send(encodeAnswer(m_read(request, recognizers)));
        m_turns.release();
    }
}

} // namespace pellam::reader
