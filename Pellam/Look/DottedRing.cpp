// Drawing and turning the dotted spinner.
#include "Look/DottedRing.h"

#include "Look/Studio.h"

#include <QDateTime>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <numbers>

namespace pellam {

namespace {

// Draws a spinner whose position comes from the wall clock, not from counted frames. A timer calls
// tick, which stores the angle for the current time and asks for a repaint; paint then gets the
// dots from layout and fills them. Changes to spinning or to the desktop settings go through
// restart, which alone starts or stops the timer.
constexpr qreal smallestHeadPixels = 2.5;

} // namespace

DottedRing::DottedRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
    // Integer division gives 33, plus 1 makes 34 ms, or about 29 ticks a second; 33 ms would go
    // just over 30.
    m_timer.setInterval(1000 / 30 + 1);
    connect(&m_timer, &QTimer::timeout, this, &DottedRing::tick);
    connect(Studio::instance(), &Studio::desktopChanged, this, &DottedRing::restart);
    restart();
}

void DottedRing::setDots(int dots)
{
    if (dots == m_dots)
        return;
    m_dots = dots;
    emit dotsChanged();
    update();
}

void DottedRing::setSpinning(bool spinning)
{
    if (spinning == m_spinning)
        return;
    m_spinning = spinning;
    emit spinningChanged();
    restart();
}

void DottedRing::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DottedRing::restart()
{
    if (m_spinning && !Studio::instance()->reduceMotion()) {
        m_timer.start();
        // Sets the angle at once instead of one interval later.
        tick();
        return;
    }
    m_timer.stop();
    // A still ring returns to angle 0, so it looks the same wherever it stopped.
    m_angle = 0;
    emit angleChanged();
    update();
}

void DottedRing::tick()
{
    m_angle = angleAt(QDateTime::currentMSecsSinceEpoch());
    emit angleChanged();
    update();
}

qreal DottedRing::angleAt(qint64 msecs)
{
    // The remainder is taken in integers before the conversion: 400 ms into a turn gives a
    // quarter, π/2. Late or dropped ticks don't slow the turn.
    return double(msecs % 1600) / 1600.0 * 2 * std::numbers::pi;
}

QList<RingDot> DottedRing::layout(int count, const QSizeF &size, qreal angle, qreal smallestHead)
{
    QList<RingDot> dots;
    if (count < 1)
        return dots;
    const qreal outer = std::min(size.width(), size.height()) / 2;
    // The last dot is the head. With 8 dots its share is 0.35 + 0.65 × 7/8, about 0.92.
    const qreal head = 0.35 + 0.65 * (count - 1) / count; // the head's share of the base diameter
    // In a 20 × 20 canvas with 8 dots and a smallest head of 2.5, 0.22 × 10 = 2.2 is too small, so
    // the base becomes 2.5 / 0.92, about 2.72.
    const qreal base = std::max(0.22 * outer, smallestHead / head);
    // Half a base diameter is held back, so even the largest dot stays inside the canvas.
    const qreal ring = outer - base / 2;
    for (int index = 0; index < count; ++index) {
        const qreal share = qreal(index) / count;
        const qreal theta = angle + share * 2 * std::numbers::pi;
        dots.append({QPointF(size.width() / 2 + ring * std::cos(theta), size.height() / 2 + ring * std::sin(theta)),
                     base * (0.35 + 0.65 * share), 0.3 + 0.7 * share});
    }
    return dots;
}

void DottedRing::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    // A small ring at scale 1 has dots under two pixels across, which blur into the card: its head is kept wide
    // enough to cover a whole pixel wherever it falls.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The limit is in device pixels, so it is divided by the ratio: 2.5 units at ratio 1, 1.25 at
    // ratio 2.
    for (const RingDot &dot : layout(m_dots, size(), m_angle, smallestHeadPixels / ratio)) {
        painter->setOpacity(dot.opacity);
        painter->drawEllipse(dot.centre, dot.diameter / 2, dot.diameter / 2);
    }
}

} // namespace pellam
