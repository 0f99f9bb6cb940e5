// The small seasonal picture above some page titles: a twig with blossoms, fireflies, ginkgo leaves or snow.
#pragma once

#include "Look/Seasons.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class EnvironmentValues;

// Always 0.45 of its width high; draws the season and appearance of its EnvironmentValues on every paint. Takes no
// clicks and is hidden from accessibility. Main thread.
class SeasonVignette : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SeasonVignette(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The picture `width` wide (and 0.45·width high) from the painter's origin. Pure drawing; any thread.
    static void draw(QPainter &painter, qreal width, Season season, bool dark);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    EnvironmentValues *m_environment = nullptr;
};

} // namespace pellam
