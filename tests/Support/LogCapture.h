// Catches the lines the engine logs while it lives, and can hold the thread that logs them until the test goes on.
#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace pellam::test {

// One at a time: it replaces the process's message handler while it lives, passing every line on to the one before.
// Lines may come from any thread.
class LogCapture
{
public:
    struct Line
    {
        QString category;
        QString message;
        QThread *thread = nullptr;
    };

    LogCapture();
    // Lets a held thread go first.
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages logged so far in `category` ("pellam.history", say).
    QStringList messages(const char *category) const;

    // From now on a thread other than the one that made the capture stops inside its first logged line until
    // release(). Waits for the first line logged after this call, from any thread, and gives it.
    void holdOtherThreads();
    Line waitForLine();
    void release();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void take(const Line &line);

    QThread *const m_home = QThread::currentThread();
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Line> m_lines;
    qsizetype m_heldFrom = -1; // index of the first line after holdOtherThreads(); -1 while not holding
    bool m_released = false;
};

} // namespace pellam::test
