// The stage's motions.
#include "Screens/FolderView/Stage/PondMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellam::PondMotion {
namespace {

// Computes where tiles, koi and flights stand from a time and a few numbers, keeping nothing
// between calls: the same input gives the same pose, so a view may skip frames or jump to any
// moment. Two tools recur: timing turns a share of time into a share of change, and along turns a
// share of length into a point on a polyline. Flights go another way: FlightPath samples pose once
// and then reads its table.
constexpr double pi = std::numbers::pi;
constexpr double arrivalFlight = 0.95;
constexpr double arrivalTurn = 1.07;
constexpr double rippleDelay = 0.798;
constexpr double rippleTime = 0.9;
constexpr int koiPathPoints = 96;
constexpr std::array<double, 2> koiLap{30, 38};
constexpr std::array<double, 2> koiTail{1.15, 1.4};

// A cubic timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1): the share of the change at time share x.
double timing(double x, double x1, double y1, double x2, double y2)
{
    x = std::clamp(x, 0.0, 1.0);
    const auto bezier = [](double s, double a, double b) {
        return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
    };
    double low = 0;
    double high = 1;
    // Halving finds the curve parameter whose x is the wanted time; its y is the answer. This
    // needs x to rise throughout, which holds while x1 and x2 stay within 0 and 1.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (bezier(mid, x1, x2) < x ? low : high) = mid;
    }
    return bezier((low + high) / 2, y1, y2);
}

double easeOut(double x)
{
    return timing(x, 0, 0, 0.58, 1);
}

double easeInOut(double x)
{
    return timing(x, 0.42, 0, 0.58, 1);
}

// A point a share of the way along a polyline by length.
QPointF along(const QList<QPointF> &line, double share, double *heading = nullptr)
{
    QList<double> lengths{0};
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF d = line[i] - line[i - 1];
        lengths.append(lengths.last() + std::hypot(d.x(), d.y()));
    }
    const double wanted = std::clamp(share, 0.0, 1.0) * lengths.last();
    // Needs at least two points. With lengths 0, 3 and 10 and a share of 0.5 the wanted 5 lies in
    // the second piece, 2/7 along it. Two equal points make a piece of length 0, which is taken at
    // its start.
    qsizetype i = 1;
    while (i < line.size() - 1 && lengths[i] < wanted)
        ++i;
    const double piece = lengths[i] - lengths[i - 1];
    const double f = piece > 0 ? (wanted - lengths[i - 1]) / piece : 0;
    const QPointF d = line[i] - line[i - 1];
    if (heading)
        *heading = std::atan2(d.y(), d.x()) * 180 / pi;
    return line[i - 1] + f * d;
}

QList<QPointF> koiPath(int koi, const Pond &pond)
{
    QList<QPointF> path;
    // The last point repeats the first, which closes the lap, and the sign of theta sends koi 1
    // the other way round. The reach runs from 0.46 to 0.78 for koi 0 and from 0.28 to 0.68 for
    // koi 1.
    for (int j = 0; j <= koiPathPoints; ++j) {
        const double t = 2 * pi * j / koiPathPoints;
        const double theta = koi == 0 ? t : -t;
        const double reach = koi == 0 ? 0.62 + 0.16 * std::sin(3 * t) : 0.48 + 0.2 * std::sin(1 - 2 * t);
        path.append({pond.centre.x() + pond.radius * std::cos(theta) * reach * 1.1,
                     pond.centre.y() + pond.radius * std::sin(theta) * reach * PondLayout::flattening * 1.15});
    }
    return path;
}

} // namespace

Pond Pond::of(const QRectF &frame)
{
    return {frame.center(), 0.46 * std::min(frame.width(), frame.height())};
}

TilePose orbitPose(int index, int count, double t, const Pond &pond, bool moving)
{
    const double turn = moving ? std::fmod(std::max(t, 0.0), PondLayout::orbitPeriod) / PondLayout::orbitPeriod : 0;
    const PondLayout::Place at = PondLayout::place(index, count, 2 * pi * turn, pond.centre, pond.radius);
    QPointF point = at.point;
    if (moving) {
        // ±2.2 points, there and back in 2.85 s each way, each tile 0.82 s after the one before.
        const double swing = std::fmod(std::max(t + 0.82 * index, 0.0), 2 * 2.85) / 2.85;
        point.ry() += -2.2 + 4.4 * easeInOut(swing < 1 ? swing : 2 - swing);
    }
    return {point, 0.34 * at.depth + 0.78, at.depth};
}

KoiPose koiPose(int koi, double t, const Pond &pond)
{
    const QList<QPointF> path = koiPath(koi, pond);
    // At t = 0 koi 1 is already 7 s into its lap, a share of 7/38; a t of -7 · koi puts either koi
    // at the start of its path.
    const double local = std::max(t + 7 * koi, 0.0);
    KoiPose made;
    made.point = along(path, std::fmod(local, koiLap[size_t(koi)]) / koiLap[size_t(koi)], &made.heading);
    made.frame = int(std::fmod(local, koiTail[size_t(koi)]) / koiTail[size_t(koi)] * 16) % 16;
    return made;
}

double koiPace(int departed, int files, int hour)
{
    if (departed > 0 && departed < files)
        return 2.4;
    return hour >= 6 && hour <= 22 ? 1 : 0.5;
}

Arrival arrival(int position, int count, bool moving)
{
    // With 10 tiles the starts are 0.05 s apart. With 100 they are 0.022 s apart: the last flyer
    // starts at 1.21 s and the other 44 fade in together at 1.332 s.
    const double step = std::min(2.2 / std::max(count, 1), 0.05);
    const double last = std::min(56 * step, 2.2) + 0.1;
    const bool flies = moving && position < 56;
    return {flies ? step * position : last, flies};
}

ArrivalPose arrivalPose(int position, double t, double radius, bool flies)
{
    ArrivalPose made;
    // A negative t, a tile still waiting for its turn, gives opacity 0.
    made.opacity = std::clamp(t / (flies ? 0.32 : 0.4), 0.0, 1.0);
    if (!flies) {
        made.done = t >= 0.4;
        return made;
    }
    const double from = position * 2.39996 + (2 * PondLayout::hash(13 * position + 5) - 1) * 0.5;
    const double distance = radius * (std::abs(2 * PondLayout::hash(5 * position + 1) - 1) * 0.5 + 2.3);
    const QPointF start(std::cos(from) * distance, std::sin(from) * distance * 0.82);
    // The curve ends at the tile's own place, the zero offset, so its third term drops out. The
    // control point is the start turned by about 39 degrees and drawn in to 0.54 of its distance,
    // which bends the way in. along measures by length, so the speed follows timing alone.
    const QPointF control(0.42 * start.x() - 0.34 * start.y(), 0.34 * start.x() + 0.42 * start.y());
    QList<QPointF> curve;
    for (int i = 0; i <= 32; ++i) {
        const double s = i / 32.0;
        curve.append((1 - s) * (1 - s) * start + 2 * s * (1 - s) * control);
    }
    made.offset = along(curve, timing(t / arrivalFlight, 0.2, 0.82, 0.28, 1));
    const double turn = std::clamp(t / arrivalTurn, 0.0, 1.0);
    made.pictureScale = turn < 0.84 ? 0.5 + 0.6 * easeOut(turn / 0.84) : 1.1 - 0.1 * easeInOut((turn - 0.84) / 0.16);
    const double ripple = (t - rippleDelay) / rippleTime;
    if (ripple >= 0 && ripple < 1) {
        const double eased = easeOut(ripple);
        made.rippleScale = 0.5 + 1.4 * eased;
        made.rippleOpacity = eased < 0.18 ? 0.75 * eased / 0.18 : 0.75 * (1 - eased) / 0.82;
    }
    made.done = t >= rippleDelay + rippleTime;
    return made;
}

FlightPose pose(const FlightDeck::Airborne &flight, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - std::pow(1 - t, 3);
    const QPointF &from = flight.from;
    const QPointF &to = flight.to;
    // The arc is pulled towards a point midway across and above the higher end: from (100, 400) to
    // (600, 200) that is (350, 100).
    const QPointF control((from.x() + to.x()) / 2,
                          std::min(from.y(), to.y()) - 0.16 * std::abs(to.x() - from.x()) - 20);
    FlightPose made;
    made.point = (1 - u) * (1 - u) * from + 2 * u * (1 - u) * control + u * u * to;
    made.size =
        (1 + 0.25 * std::sin(std::min(1.6 * t, 1.0) * pi)) * (flight.fromSize + u * (flight.toSize - flight.fromSize));
    made.tilt = (to.x() < from.x() ? -14 : 14) * std::sin(pi * t) + (1 - u) * flight.fromTilt;
    return made;
}

FlightPath::FlightPath(const FlightDeck::Airborne &flight)
{
    for (int k = 0; k < samples; ++k)
        m_poses[size_t(k)] = pose(flight, double(k) / (samples - 1));
}

FlightPose FlightPath::at(double t) const
{
    const double place = std::clamp(t, 0.0, 1.0) * (samples - 1);
    // At t = 1 the place is 32, so the last piece is taken with f = 1 instead of reading past the
    // end.
    const int i = std::min(int(place), samples - 2);
    const double f = place - i;
    // Repeats the end sample beyond either end, where the curve has no neighbour. It returns a
    // copy, which a and b keep alive by binding to it.
    const auto pick = [&](int k) { return m_poses[size_t(std::clamp(k, 0, samples - 1))]; };
    const FlightPose &a = pick(i);
    const FlightPose &b = pick(i + 1);
    // Catmull-Rom through the samples around the piece.
    const QPointF p0 = pick(i - 1).point, p1 = a.point, p2 = b.point, p3 = pick(i + 2).point;
    const double f2 = f * f;
    const double f3 = f2 * f;
    FlightPose made;
    made.point =
        0.5 * (2 * p1 + (p2 - p0) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f2 + (3 * p1 - p0 - 3 * p2 + p3) * f3);
    made.size = a.size + f * (b.size - a.size);
    made.tilt = a.tilt + f * (b.tilt - a.tilt);
    return made;
}

RingPose ringPose(double spread, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {(spread * (1 - std::pow(1 - t, 2.4)) + 0.5) / (spread + 0.5), (1 - t) * 0.55, (1 - t) * 1.2 + 0.3};
}

} // namespace pellam::PondMotion
