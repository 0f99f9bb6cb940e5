// The island's outline: its measurements in each stage, the path, and the item that fills it.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// A plain value; pure, any thread.
struct NotchShape
{
    double width = 0;
    double height = 0;
    double bottomRadius = 0;
    // The concave quarter-rounds where the island meets the screen's top edge.
    double shoulder = 0;
    // A capsule's distance from the top of its rectangle; the notch outline ignores it.
    double top = 0;
    bool capsule = false;

    // The island's shape for a screen top (`notchWidth` W, `notchHeight` H, `top` T), in the hidden, working or open
    // stage (`open` is the island's `tall`).
    static NotchShape measure(double notchWidth, double notchHeight, bool hasNotch, bool capsule, double top,
                              bool hidden, bool open);
    // The outline, centred across `rect` and hanging from its top.
    QPainterPath path(const QRectF &rect) const;

    friend bool operator==(const NotchShape &, const NotchShape &) = default;
};

// The shape filled with one colour; its numbers animate through the properties. Main thread.
class NotchShapeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal shapeWidth READ shapeWidth WRITE setShapeWidth NOTIFY shapeChanged)
    Q_PROPERTY(qreal shapeHeight READ shapeHeight WRITE setShapeHeight NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal shoulder READ shoulder WRITE setShoulder NOTIFY shapeChanged)
    Q_PROPERTY(qreal shapeTop READ shapeTop WRITE setShapeTop NOTIFY shapeChanged)
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY shapeChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY shapeChanged)

public:
    explicit NotchShapeItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // Whether `point` (item coordinates) lies inside the outline: the island takes clicks there only.
    bool contains(const QPointF &point) const override;
    NotchShape shape() const;

    qreal shapeWidth() const { return m_width; }
    void setShapeWidth(qreal value);
    qreal shapeHeight() const { return m_height; }
    void setShapeHeight(qreal value);
    qreal bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(qreal value);
    qreal shoulder() const { return m_shoulder; }
    void setShoulder(qreal value);
    qreal shapeTop() const { return m_top; }
    void setShapeTop(qreal value);
    bool capsule() const { return m_capsule; }
    void setCapsule(bool value);

signals:
    void shapeChanged();

private:
    void changed(qreal &field, qreal value);

    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_bottomRadius = 0;
    qreal m_shoulder = 0;
    qreal m_top = 0;
    bool m_capsule = false;
    QColor m_color = Qt::black;
};

} // namespace pellam
