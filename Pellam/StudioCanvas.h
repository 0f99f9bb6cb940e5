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
class StudioCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StudioCanvas(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The whole canvas for a size in points, drawn at `pixelRatio` pixels per point. Pure; main thread.
    static QImage render(const QSizeF &size, bool dark, qreal pixelRatio);

protected:
    void componentComplete() override;

private:
    EnvironmentValues *m_environment = nullptr;
    QImage m_cache;
    bool m_cacheDark = false;
};

} // namespace pellam
