// Fetching the water picture for the item's size and look.
#include "Screens/FolderView/Stage/PondWater.h"

#include "Look/EnvironmentValues.h"
#include "Look/PictureItem.h"
#include "Look/PondArt.h"
#include "Look/SceneryEnvironment.h"

#include <QQuickWindow>

namespace pellam {

// Keeps one child picture over the item's area and repaints it when the size or the environment
// changes. Sizes can arrive before QML has finished the item, so paint passes until
// componentComplete has looked up the environment and asks for the first painting.
PondWater::PondWater(QQuickItem *parent) : QQuickItem(parent), m_picture(new PictureItem(this))
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void PondWater::componentComplete()
{
    QQuickItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, &PondWater::paint);
    paint();
}

void PondWater::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_picture->setSize(newGeometry.size());
    // A move alone also lands here; the same size needs no new painting.
    if (newGeometry.size() != oldGeometry.size())
        paint();
}

void PondWater::paint()
{
    // An empty size returns here too, leaving the last picture in place.
    if (!isComponentComplete() || size().isEmpty())
        return;
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 2;
    m_picture->setPicture(PondArt::water(size(), scale, SceneryEnvironment::dark(m_environment)));
}

} // namespace pellam
