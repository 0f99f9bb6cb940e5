// The gold line and halo around the notch while notices wait unseen.
#pragma once

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// The glow's path and widths; pure, any thread.
struct NotchGlowPath
{
    QPainterPath path;
    double edgeWidth = 2;
    double haloWidth = 9;

    // Around a `width` × `height` notch centred in `bounds` (y down): a 120-point bar at the top edge of a screen
    // with neither notch nor capsule, the notch's sides and rounded bottom 1.5 points outside it, or a full capsule
    // 2 points outside one `top` below the edge.
    static NotchGlowPath of(const QRectF &bounds, double width, double height, bool hasNotch,
                            std::optional<double> top);
};

// Draws the glow; it takes no pointer. Its breathing is its opacity, animated by the view. Main thread.
class NotchGlowItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal notchWidth MEMBER m_width NOTIFY changed)
    Q_PROPERTY(qreal notchHeight MEMBER m_height NOTIFY changed)
    Q_PROPERTY(bool hasNotch MEMBER m_hasNotch NOTIFY changed)
    Q_PROPERTY(bool capsule MEMBER m_capsule NOTIFY changed)
    Q_PROPERTY(qreal capsuleTop MEMBER m_top NOTIFY changed)

public:
    explicit NotchGlowItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    static const QColor gold;

signals:
    void changed();

private:
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_hasNotch = false;
    bool m_capsule = false;
    qreal m_top = 0;
};

} // namespace pellam
