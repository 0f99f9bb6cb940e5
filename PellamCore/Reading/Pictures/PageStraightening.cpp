// Choosing a page outline and straightening the page it frames.
#include "Reading/Pictures/PageStraightening.h"

namespace pellam::PageStraightening {

// All bounds are exclusive: a confidence of exactly 0.6 is refused. A box half as wide and half as
// high as the picture has area 0.25 and passes.
bool accepts(const PageOutline::Outline &outline)
{
    const double area = outline.boxArea();
    return outline.confidence > 0.6 && area > 0.12 && area < 0.92;
}

std::optional<Eyes::Shown> page(const QImage &picture)
{
    const std::optional<PageOutline::Outline> outline = PageOutline::find(picture);
    // Judged before the correction, so a refused outline is never straightened.
    if (!outline || !accepts(*outline))
        return std::nullopt;
    QImage straightened = PageOutline::straightened(picture, *outline);
    if (straightened.isNull())
        return std::nullopt;
    return Eyes::Shown{std::move(straightened)};
}

} // namespace pellam::PageStraightening
