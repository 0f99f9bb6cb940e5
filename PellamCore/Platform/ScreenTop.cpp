// Measuring a screen's top edge.
#include "Platform/ScreenTop.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pellam {

ScreenTop ScreenTop::measure(double screenWidth, double safeTop, std::optional<double> left,
                             std::optional<double> right, double menuBar)
{
    // The fallback when there is an inset but no usable gap: fixed width, with the menu bar's
    // thickness as height.
    const ScreenTop plain{Kind::notch, 150, menuBar, 0};
    if (safeTop <= 0)
        return {Kind::none, 150, menuBar, 0};
    if (!left || !right)
        return plain;
    const double gap = screenWidth - *left - *right;
    if (gap <= 0)
        return plain;
    // With an inset of 32 the limit is 96: a 1512-wide screen with 656 free on each side leaves
    // 200, a notch 200 by 32.
    if (gap >= 3 * safeTop)
        return {Kind::notch, gap, safeTop, 0};
    // A cut-out narrow for its height: the island floats below the edge, scaled by the inset's depth.
    const double scale = std::clamp(safeTop / 40, 0.8, 1.25);
    // An inset of 50 clamps the scale to 1.25; a gap of 100 then gives width max(130, 136) = 136,
    // height 41 and top 8.125.
    return {Kind::capsule, std::max(gap + 30, std::round(109 * scale)), std::round(33 * scale), 6.5 * scale};
}

std::optional<ScreenTop> ScreenTop::measureSwitch(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 5)
        return std::nullopt;
    std::optional<double> values[5];
    for (int i = 0; i < 5; ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        values[i] = value;
    }
    if (!values[0] || !values[1] || !values[4])
        return std::nullopt;
    return measure(*values[0], *values[1], values[2], values[3], *values[4]);
}

} // namespace pellam
