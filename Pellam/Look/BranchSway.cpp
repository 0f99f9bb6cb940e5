// The branch's angles over time.
#include "Look/BranchSway.h"

#include <QEasingCurve>
#include <QPointF>

#include <array>
#include <cmath>

namespace pellam {

BranchSway::Swing BranchSway::limb(int index)
{
    if (index == 0)
        return {0.0065, 3.7, 0};
    // Limb 1 gets 0.030 radians, 2.035 s each way and an offset of 1.3 s; limb 2 gets 0.024, 2.27
    // and 2.6. Differing durations keep the limbs from moving in step.
    return {0.024 + 0.006 * (index % 2), (0.47 * index + 3.6) / 2, 1.3 * index};
}

BranchSway::Swing BranchSway::piece(double flutter, int index)
{
    // Five durations repeat, from 1.15 s to 1.89 s, while the offset grows with the index, so
    // pieces that share a duration are still out of phase.
    return {flutter, ((index % 5) * 0.37 + 2.3) / 2, 0.61 * index};
}

double BranchSway::eased(double progress)
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve.valueForProgress(progress);
}

double BranchSway::angle(const Swing &swing, double since)
{
    const double cycle = 2 * swing.duration;
    // fmod keeps the sign of its first argument, so a negative time needs one more cycle to land
    // in range.
    double into = std::fmod(since + swing.offset, cycle);
    if (into < 0)
        into += cycle;
    // Rises from 0 to 1 and falls back: with duration 2, 3 s into the cycle gives 0.5, the rest
    // position.
    const double way = into < swing.duration ? into / swing.duration : (cycle - into) / swing.duration;
    return -swing.amplitude + 2 * swing.amplitude * eased(way);
}

double BranchSway::gust(double since)
{
    static constexpr double length = 2.2;
    static constexpr std::array<double, 5> times{0, 0.22, 0.52, 0.78, 1};
    static constexpr std::array<double, 5> values{0, -0.04, 0.018, -0.006, 0};
    const double at = since / length;
    if (at <= 0 || at >= 1)
        return 0;
    // The search ends within the table because `at` is below 1, the last time. At 1.1 s `at` is
    // 0.5, which falls between 0.22 and 0.52.
    size_t step = 1;
    while (times[step] < at)
        ++step;
    const double progress = (at - times[step - 1]) / (times[step] - times[step - 1]);
    return values[step - 1] + (values[step] - values[step - 1]) * eased(progress);
}

} // namespace pellam
