// The island's springs: response and damping of each, as duration and easing curve.
#include "Screens/Island/IslandSprings.h"

#include "Look/Spring.h"

#include <array>
#include <cmath>

namespace pellam::IslandSprings {
namespace {

constexpr std::array<Spring, 5> springs{{{0.5, 0.72}, {0.42, 0.82}, {0.42, 0.9}, {0.42, 0.76}, {0.4, 0.92}}};

// QEasingCurve takes a plain function: one per spring.
template <std::size_t Index> qreal eased(qreal progress)
{
    return springs[Index].easedProgress(progress);
}
constexpr std::array<QEasingCurve::EasingFunction, 5> easings{&eased<0>, &eased<1>, &eased<2>, &eased<3>, &eased<4>};

} // namespace

int duration(Name spring)
{
    return int(std::lround(springs[spring].settlingSeconds() * 1000));
}

QEasingCurve easing(Name spring)
{
    QEasingCurve curve;
    curve.setCustomType(easings[spring]);
    return curve;
}

} // namespace pellam::IslandSprings
