// Where the pond's layout puts a file's tile: the pond draws its tiles there and the deck estimates a tile's spot
// with it when the pond cannot say.
#pragma once

#include <QPointF>

#include <algorithm>
#include <cmath>

// Pure; any thread. Points y downward, angles in radians, tilts in degrees.
namespace pellam::PondLayout {

// One turn of the pond, in seconds.
inline constexpr double orbitPeriod = 48;
inline constexpr double goldenAngle = 2.399963229728653;
// The pond seen in perspective: heights are this share of widths.
inline constexpr double flattening = 0.56;

// The fixed pseudo-random number of an index, 0 to 1.
inline double hash(double x)
{
    const double y = std::sin(x * 12.9898) * 43758.5453;
    return y - std::floor(y);
}

// A tile's side before depth scaling in a pond of `radius`: 1.35 / √n of it, kept within 0.12 and 0.3 of it.
inline double baseSize(int count, double radius)
{
    return std::clamp(1.35 / std::sqrt(double(std::max(count, 1))), 0.12, 0.3) * radius;
}

// Tile i's fixed tilt, within ±10°.
inline double tilt(int index)
{
    return (2 * hash(7 * index + 2) - 1) * 10;
}

// Tile i of n turned `turn` radians on its golden-angle spiral: its point and its depth (0 far, 1 near), from which
// nearer tiles are drawn larger (0.78 + 0.34 × depth) and in front.
struct Place
{
    QPointF point;
    double depth = 0;
};
inline Place place(int index, int count, double turn, QPointF centre, double radius)
{
    const double theta = index * goldenAngle + turn;
    const double rho = std::sqrt((index + 0.6) / (std::max(count, 1) + 0.6));
    return {{centre.x() + radius * rho * std::cos(theta), centre.y() + radius * rho * std::sin(theta) * flattening},
            (rho * std::sin(theta) + 1) / 2};
}

} // namespace pellam::PondLayout
