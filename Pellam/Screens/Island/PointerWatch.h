// The pointer's moves for the notch island: Qt reports none outside the application's windows, so it is polled.
#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>
#include <map>

namespace pellam {

// Polls `position` every 30 ms only while a monitor is installed, and calls every monitor when the pointer moved.
// Main thread only; owned by the island.
class PointerWatch : public QObject
{
    Q_OBJECT

public:
    using Monitor = std::function<void(QPointF)>;

    explicit PointerWatch(std::function<QPointF()> position, QObject *parent = nullptr);

    // A handle for `remove`, never 0.
    int install(Monitor monitor);
    void remove(int handle);
    bool running() const { return m_timer.isActive(); }
    // One poll now: the monitors hear of a move since the last.
    void poll();

private:
    std::function<QPointF()> m_position;
    std::map<int, Monitor> m_monitors;
    int m_next = 0;
    QPointF m_last;
    QTimer m_timer;
};

} // namespace pellam
