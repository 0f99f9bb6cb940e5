// The area an outline covers, plain arithmetic the engine weighs outlines by without the vision plug-in.
#include "Platform/PageOutline.h"

#include <algorithm>
#include <array>

namespace pellam::PageOutline {

double Outline::boxArea() const
{
    const std::array<QPointF, 4> corners{topLeft, topRight, bottomRight, bottomLeft};
    const auto [left, right] = std::minmax({corners[0].x(), corners[1].x(), corners[2].x(), corners[3].x()});
    const auto [top, bottom] = std::minmax({corners[0].y(), corners[1].y(), corners[2].y(), corners[3].y()});
    return (right - left) * (bottom - top);
}

} // namespace pellam::PageOutline
