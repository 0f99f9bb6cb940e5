// Word from the kernel that memory runs short: a pressure-stall trigger on "/proc/pressure/memory".
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace pellam {

// Lives on the thread that makes it (the main thread in the application) and signals there. Where the kernel offers
// no pressure file or refuses the trigger, it stays silent for its whole life, with one log line.
class MemoryPressure : public QObject
{
    Q_OBJECT

public:
    // Watches for tasks stalled on memory 150 ms or more within any 2-second window.
    explicit MemoryPressure(const QString &file = QStringLiteral("/proc/pressure/memory"), QObject *parent = nullptr);
    ~MemoryPressure() override;

    bool isWatching() const { return m_descriptor >= 0; }

signals:
    void pressed();

private:
    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace pellam
