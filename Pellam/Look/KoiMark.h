// The koi mascot: the pond's golden koi at rest, cropped to what shows, rocking gently where it swims.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

class QVariantAnimation;

namespace pellam {

class EnvironmentValues;

// The trimmed koi of each appearance, made once from the first frame of the pond's ogon koi and kept. Main thread
// only; the pond's own cache behind it has its lock. Nothing fails: no frame is a null picture, a frame with
// nothing to trim is given untrimmed and not kept, so the next use tries again.
class KoiCut
{
public:
    using Frames = std::function<QList<QImage>(bool dark)>;

    // Over the pond's 16 ogon frames; tests give their own.
    explicit KoiCut(Frames frames);
    // The one the marks share, for the life of the process.
    static KoiCut &shared();

    // The first frame of the appearance, trimmed; see above.
    QImage trimmed(bool dark);
    bool holds(bool dark) const { return m_cut.contains(dark); }

    // The frame cropped to its pixels of alpha 25 or more with 2 pixels to spare on every side, held inside the
    // picture; none when those pixels don't span two columns and two rows. Pure, any thread.
    static std::optional<QImage> trim(const QImage &frame);

private:
    Frames m_frames;
    std::map<bool, QImage> m_cut;
};

// The mark `size` points wide (its height follows the picture), centred in the item. It rests turned 4° to the left
// and 1.5 points low; a mark that `swims` rocks to 9° and 1.5 points high and back, 1.9 seconds each way, unless the
// desktop asks for less motion or EnvironmentValues.animationsOff holds. Its own EnvironmentValues' `dark` picks the
// dark painting, which casts no shadow. Takes no clicks and is hidden from accessibility. Main thread.
class KoiMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ markSize WRITE setMarkSize NOTIFY sizeChanged)
    Q_PROPERTY(bool swims READ swims WRITE setSwims NOTIFY swimsChanged)
    // Where the rocking is: 0 at rest, 1 at its other end.
    Q_PROPERTY(qreal bob READ bob NOTIFY bobChanged)

public:
    explicit KoiMark(QQuickItem *parent = nullptr);

    qreal markSize() const { return m_size; }
    void setMarkSize(qreal size);
    bool swims() const { return m_swims; }
    void setSwims(bool swims);
    qreal bob() const { return m_bob; }

    void paint(QPainter *painter) override;

    // The turn (degrees, counter-clockwise) and the drop (points, down) at `bob`.
    static qreal turnAt(qreal bob) { return 4 + 5 * bob; }
    static qreal dropAt(qreal bob) { return 1.5 - 3 * bob; }
    // Where a swing of the rocking is at `progress` of its 3.8 seconds: out and back, easing in and out each way.
    static qreal bobAt(qreal progress);

signals:
    void sizeChanged();
    void swimsChanged();
    void bobChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool dark() const;
    bool rocks() const;
    void restart();
    void fitSize();
    // The picture with its shadows at the pixel scale drawn, `m_size` points wide; made again when one changes.
    const QImage &shaded();

    qreal m_size = 58;
    bool m_swims = false;
    qreal m_bob = 0;
    QVariantAnimation *m_rocking = nullptr;
    EnvironmentValues *m_environment = nullptr;
    QImage m_shaded;
    // What m_shaded was made for: dark, width in points and pixel scale.
    std::optional<std::tuple<bool, qreal, qreal>> m_shadedFor;
    // The margin around the picture in m_shaded, points.
    static constexpr qreal shadowRoom = 6;
};

} // namespace pellam
