// SIGTERM and SIGINT turned into an orderly quit on the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

namespace pellam {

// While the object lives, SIGTERM and SIGINT write their number into a socket pair (all a signal handler may safely
// do); the socket's notifier reads it on the object's thread and emits stopRequested(). The handlers before it come
// back when it goes. One at a time per process; made on the main thread. Failing to make the socket pair leaves the
// default handlers (one log line).
class StopSignals : public QObject
{
    Q_OBJECT

public:
    // Holds SIGTERM and SIGINT back from the calling thread and the threads it starts from now on: called first thing
    // in main(), so a stop sent while the application starts waits for the handlers instead of ending it unsaved.
    // The first StopSignals lets them through on its thread.
    static void holdBack();
    // Lets held-back stops through on the calling thread: a pending one is handled as it would have been at once.
    static void letThrough();

    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

signals:
    // The number of the signal that arrived.
    void stopRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldInt = {};
};

} // namespace pellam
