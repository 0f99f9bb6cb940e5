// The dotted spinner: a ring of dots that shrink and fade behind their head, turning once every 1.6 seconds.
#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace pellam {

struct RingDot
{
    QPointF centre;
    qreal diameter;
    qreal opacity;
};

// Redraws at most 30 times a second while `spinning`; stands still under the desktop's reduce-motion setting, but
// not for EnvironmentValues.animationsOff. Takes no clicks. Main thread.
class DottedRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dots READ dots WRITE setDots NOTIFY dotsChanged)
    Q_PROPERTY(bool spinning READ spinning WRITE setSpinning NOTIFY spinningChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The angle drawn now, radians: 0 while still.
    Q_PROPERTY(qreal angle READ angle NOTIFY angleChanged)

public:
    explicit DottedRing(QQuickItem *parent = nullptr);

    int dots() const { return m_dots; }
    void setDots(int dots);
    bool spinning() const { return m_spinning; }
    void setSpinning(bool spinning);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal angle() const { return m_angle; }

    void paint(QPainter *painter) override;

    // The dots of a ring of `count` dots in a `size` canvas, turned by `angle`: none for fewer than one. With a
    // `smallestHead`, the dots grow alike until the head is that wide, and the ring draws in to keep them inside.
    // Pure.
    static QList<RingDot> layout(int count, const QSizeF &size, qreal angle, qreal smallestHead = 0);
    // The angle of the clock at `msecs` since the epoch: one turn every 1.6 seconds.
    static qreal angleAt(qint64 msecs);

signals:
    void dotsChanged();
    void spinningChanged();
    void colorChanged();
    void angleChanged();

private:
    void restart();
    void tick();

    int m_dots = 8;
    bool m_spinning = true;
    QColor m_color;
    qreal m_angle = 0;
    QTimer m_timer;
};

} // namespace pellam
