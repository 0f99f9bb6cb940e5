// Every motion of the sorting stage as a pure function of time: tiles circling the pond, koi swimming, tiles flying
// in, and tiles flying between the pond and the cards.
#pragma once

#include "Model/FlightDeck.h"
#include "Model/PondLayout.h"

#include <QList>
#include <QPointF>

#include <array>

// Pure; any thread. Points are the pond's (or, for flights, the page's "studio") points, y downward; times in
// seconds; tilts in degrees.
namespace pellam::PondMotion {

// The pond a layout (PondLayout) is drawn in: its centre and radius R (0.46 × the smaller side of its frame).
struct Pond
{
    QPointF centre;
    double radius = 0;

    static Pond of(const QRectF &frame);
};

// How long a departed tile takes to fade out.
inline constexpr double leaveFade = 0.12;
// How dim an unread tile is.
inline constexpr double unreadOpacity = 0.45;

// Where tile i of n floats `t` seconds after the pond's epoch: its point, its scale for depth (0.78 far to 1.12
// near) and its depth (0 far, 1 near). `moving` off gives the place at t = 0, without the bob.
struct TilePose
{
    QPointF point;
    double scale = 1;
    double depth = 0;
};
TilePose orbitPose(int index, int count, double t, const Pond &pond, bool moving = true);

// Koi k (0 the ogon, 1 the yamabuki) at its own time t: its point, heading in degrees and tail frame of 16. Koi 0
// laps in 30 s, koi 1 the other way round in 38 s, each 7·k s behind the epoch; their tails swing every 1.15 and 1.4 s.
struct KoiPose
{
    QPointF point;
    double heading = 0;
    int frame = 0;
};
KoiPose koiPose(int koi, double t, const Pond &pond);
// The koi's playback rate: 2.4 while some but not all files are leaving, else 1 from 06:00 to 22:59, 0.5 at night.
double koiPace(int departed, int files, int hour);

// When the q-th of n arriving tiles begins (seconds after the fly-in starts) and whether it flies: at most 56 fly,
// 0.05 s apart or closer so that all start within 2.2 s; the others fade in after the last flyer.
struct Arrival
{
    double after = 0;
    bool flies = false;
};
Arrival arrival(int position, int count, bool moving);
// The q-th arriving tile `t` seconds after its begin: its offset from its place, its opacity, the scale of its
// picture and its ripple (scale and opacity of the ring under it).
struct ArrivalPose
{
    QPointF offset;
    double opacity = 1;
    double pictureScale = 1;
    double rippleScale = 0.5;
    double rippleOpacity = 0;
    bool done = false;
};
ArrivalPose arrivalPose(int position, double t, double radius, bool flies);

// A flight's tile at progress t (0 to 1) along its arc: its point, size and tilt.
using FlightPose = FlightDeck::Spot;
FlightPose pose(const FlightDeck::Airborne &flight, double t);

// A flight's poses sampled 33 times, read back at any progress through a cubic curve (the point) and straight lines
// (size and tilt).
class FlightPath
{
public:
    static constexpr int samples = 33;
    explicit FlightPath(const FlightDeck::Airborne &flight);
    FlightPose at(double t) const;

private:
    std::array<FlightPose, samples> m_poses;
};

// A ring of a flight's ripple at progress t (0 to 1) of the ripple's own time: scale of its full size, opacity and
// line width.
struct RingPose
{
    double scale = 0;
    double opacity = 0;
    double lineWidth = 0;
};
RingPose ringPose(double spread, double t);

} // namespace pellam::PondMotion
