// The springs' closed form and their easing curves.
#include "Look/Spring.h"

#include <array>
#include <cmath>
#include <numbers>

namespace pellam {
namespace {

// Turns each named spring into a fixed duration and an easing curve that Qt can run. An index into
// this table ties the parts together: it picks the spring and, in `functions`, the plain function
// made for it. While an animation runs, Qt calls that function with the progress, which is
// stretched to seconds and put through the spring's closed form.
constexpr std::array<NamedSpring, 7> table{{
    {"settle", {0.55, 0.84}},
    {"snap", {0.32, 0.78}},
    {"float", {0.48, 0.86}},
    {"gentle", {0.45, 0.92}},
    {"pageIn", {0.46, 0.92}},
    {"bloom", {0.62, 0.74}},
    {"bounce", {0.36, 0.6}},
}};

// QEasingCurve takes a plain function: one per spring.
template <std::size_t Index> qreal eased(qreal progress)
{
    return table[Index].spring.easedProgress(progress);
}

template <std::size_t... Index> constexpr auto easingFunctions(std::index_sequence<Index...>)
{
    // Expanding the indices in order keeps entry i of `functions` on row i of `table`.
    return std::array<QEasingCurve::EasingFunction, sizeof...(Index)>{&eased<Index>...};
}

constexpr auto functions = easingFunctions(std::make_index_sequence<table.size()>{});

constexpr double tolerance = 0.001;

} // namespace

double Spring::position(double seconds) const
{
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::min(dampingFraction, 1.0);
    const double decay = std::exp(-zeta * omega * seconds);
    // At ζ = 1 `damped` would be 0 and the division below would fail, so critical damping has its
    // own formula.
    if (zeta >= 1.0)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double Spring::settlingSeconds() const
{
    // The swing's envelope is e^(-ζωt) / √(1 - ζ²).
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::min(dampingFraction, 1.0);
    // At ζ = 1 the root would be 0 and the logarithm infinite, hence 1.0. For "settle": ω ≈ 11.42
    // and spread ≈ 0.543, so 7.52 / 9.60 ≈ 0.784 s, a duration of 784 ms.
    const double spread = zeta < 1.0 ? std::sqrt(1 - zeta * zeta) : 1.0;
    return -std::log(tolerance * spread) / (zeta * omega);
}

double Spring::easedProgress(double progress) const
{
    // At its settling time the spring is still slightly off the target, so the end is set to
    // exactly 1.
    if (progress >= 1.0)
        return 1.0;
    return position(progress * settlingSeconds());
}

namespace Springs {
std::span<const NamedSpring> all()
{
    return table;
}
} // namespace Springs

// `index` must be 0 to 6: both arrays are read without a range check.
SpringCurve::SpringCurve(int index, QObject *parent)
    : QObject(parent), m_duration(int(std::lround(table[index].spring.settlingSeconds() * 1000))),
      m_easing(curve(index))
{}

QEasingCurve SpringCurve::curve(int index)
{
    QEasingCurve easing;
    easing.setCustomType(functions[index]);
    return easing;
}

} // namespace pellam
