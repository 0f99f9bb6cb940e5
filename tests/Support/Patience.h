// How long a test waits for an event that must come: long enough for a busy or small machine, since a slow answer
// is no fault, while a missing one still ends the wait.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace pellam::test {

// QUILLORY_TEST_TIME_SCALE (a positive number, default 1) stretches every wait of the test run; anything else counts
// as 1. Read once.
inline double timeScale()
{
    static const double scale = [] {
        bool ok = false;
        const double read = qgetenv("QUILLORY_TEST_TIME_SCALE").toDouble(&ok);
        return ok && read > 0 && std::isfinite(read) ? read : 1.0;
    }();
    return scale;
}

// The limit of a wait for an event that must come, in milliseconds for QSignalSpy::wait and QTest::qWaitFor:
// `milliseconds` (30 s unless a test needs longer), scaled.
inline int patience(int milliseconds = 30'000)
{
    const double scaled = std::max(milliseconds, 1) * timeScale();
    return scaled >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(scaled);
}

inline std::chrono::milliseconds patienceFor(std::chrono::milliseconds least = std::chrono::seconds(30))
{
    return std::chrono::milliseconds(
        patience(int(std::min<long long>(least.count(), std::numeric_limits<int>::max()))));
}

} // namespace pellam::test
