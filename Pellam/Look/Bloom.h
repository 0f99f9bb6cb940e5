// The blossom mark at the head of pages and sheets, opening petal by petal.
#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

class QParallelAnimationGroup;

namespace pellam {

class EnvironmentValues;

// The mark `size` points a side, centred in the item; `open` is its whole state. Every change of `open` unfurls the
// petals clockwise from the top, each after the one before, and the stamens (from size 40) last; closing runs back.
// Still at once when the desktop asks for less motion or EnvironmentValues.animationsOff holds. Follows its own
// EnvironmentValues' `dark`: the petals then blend with screen. Takes no clicks and is hidden from accessibility.
// Main thread.
class Bloom : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ bloomSize WRITE setBloomSize NOTIFY sizeChanged)
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

public:
    explicit Bloom(QQuickItem *parent = nullptr);

    qreal bloomSize() const { return m_size; }
    void setBloomSize(qreal size);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    void paint(QPainter *painter) override;

    // Marks this large show their stamens, and their petals clear slightly more towards the tips.
    static constexpr qreal largeFrom = 40;

signals:
    void sizeChanged();
    void openChanged();

protected:
    void componentComplete() override;

private:
    bool still() const;
    bool dark() const;
    void paintPetals(QPainter &painter, const QRectF &square) const;
    void paintStamens(QPainter &painter, const QRectF &square) const;

    qreal m_size = 40;
    bool m_open = false;
    // How far each of the five petals and then the stamens has opened: 0 closed, 1 open (a spring may pass 1).
    std::array<qreal, 6> m_opened{};
    QParallelAnimationGroup *m_motion = nullptr;
    EnvironmentValues *m_environment = nullptr;
};

} // namespace pellam
