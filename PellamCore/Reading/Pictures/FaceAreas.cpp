// Face areas from the face boxes of the face cascade.
#include "Reading/Pictures/FaceAreas.h"

#include "Platform/FaceCascade.h"

namespace pellam::FaceAreas {

QList<double> of(const QImage &picture)
{
    const std::optional<QList<QRectF>> boxes = FaceCascade::find(picture);
    if (!boxes)
        throw Unavailable("the face search could not run");
    QList<double> areas;
    for (const QRectF &box : *boxes)
        areas.append(box.width() * box.height());
    return areas;
}

} // namespace pellam::FaceAreas
