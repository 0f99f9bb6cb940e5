// The paper canvas behind pages: gradient, two warm glows, wave scales and paper fibre, painted once per size and
// appearance.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class EnvironmentValues;

// Reads its own EnvironmentValues: draws nothing while `canvasDrawnBehind` holds, and follows `dark`. Takes no
// clicks. Main thread.
// With `paperSize` set, the item is a strip of the top of a canvas of that size (its own top-left being the canvas's),
// fading out downward: laid over a scroll view's top edge, what scrolls up under it fades into the paper.
class StudioCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF paperSize READ paperSize WRITE setPaperSize NOTIFY paperSizeChanged)

public:
    explicit StudioCanvas(QQuickItem *parent = nullptr);

    QSizeF paperSize() const { return m_paperSize; }
    void setPaperSize(const QSizeF &size);

    void paint(QPainter *painter) override;

    // The whole canvas for a size in points, drawn at `pixelRatio` pixels per point. Pure; main thread.
    static QImage render(const QSizeF &size, bool dark, qreal pixelRatio);

signals:
    void paperSizeChanged();

protected:
    void componentComplete() override;

private:
    EnvironmentValues *m_environment = nullptr;
    QSizeF m_paperSize;
    QImage m_cache;
    bool m_cacheDark = false;
    QSizeF m_cachePaper;
};

} // namespace pellam
