/*
 * Turns the motion setting and the number of files into the timings of a sort's show. The count
 * alone decides snapping and the update interval, while the motion also shapes the pauses and
 * flights.
 */
#include "Model/SortPace.h"

#include <algorithm>
#include <cmath>

namespace pellam {

namespace {

constexpr double showSeconds = 2.8;
constexpr double quickShowSeconds = 1.0;
constexpr double ceiling = 0.075;
constexpr double shortestFlush = 0.085;
constexpr double longestFlush = 0.3;

} // namespace

SortPace SortPace::of(Motion motion, qsizetype files)
{
    // At least 1, so that the divisions below never divide by zero.
    const double count = double(std::max<qsizetype>(files, 1));
    SortPace pace;
    pace.snaps = files <= animatedAtMost;
    // 300 files give 0.1 + 0.085 = 0.185 s; from 645 files on the cap of 0.3 s holds.
    pace.flushInterval = pace.snaps ? shortestFlush : std::min(count / 3000 + shortestFlush, longestFlush);
    switch (motion) {
    case Motion::full:
        // 100 files pause 0.028 s each; 10 would get 0.28 and are held to 0.075, while 200 are
        // raised to 0.018 and run 3.6 s.
        pace.step = std::min(std::max(0.018, showSeconds / count), ceiling);
        pace.flightTime = 0.95;
        break;
    case Motion::quick:
        // The quick show keeps the full show's proportions: its ceiling is shortened like its length.
        pace.step = std::min(std::max(0.006, quickShowSeconds / count), ceiling / showSeconds);
        pace.flightTime = 0.55;
        break;
    // Step, flight and landing stay 0, so nothing is waited for.
    case Motion::off:
        break;
    }
    pace.landing = pace.flightTime;
    return pace;
}

std::chrono::milliseconds inMilliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace pellam
