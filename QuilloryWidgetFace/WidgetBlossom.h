// The blossom mark: five petals cut into a pinwheel, filled amber to gold.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// The five petals of a blossom of side `size` whose square starts at `origin`, petal 0 straight above the centre and
// the others clockwise; each is its disc cut by the next petal's disc and by the centre's, a gap apart. Any thread.
QList<QPainterPath> plumPetals(qreal size, QPointF origin);

namespace WidgetBlossomShape {
// The five petals in one path, in the square of the rectangle's smaller side at its top left corner.
QPainterPath path(const QRectF &in);
} // namespace WidgetBlossomShape

// The blossom filled with its gradient, `bloomSize` points a side, centred in the item; `dark` picks the dark values.
// Main thread (the scene graph's).
class WidgetBloom : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal bloomSize READ bloomSize WRITE setBloomSize NOTIFY bloomSizeChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit WidgetBloom(QQuickItem *parent = nullptr);

    qreal bloomSize() const { return m_size; }
    void setBloomSize(qreal size);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter *painter) override;

signals:
    void bloomSizeChanged();
    void darkChanged();

private:
    qreal m_size = 18;
    bool m_dark = false;
};

} // namespace pellam
