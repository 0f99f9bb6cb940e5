// Lengths of time in words.
#include "Foundation/DurationText.h"

#include <climits>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Rounds to whole seconds before picking the units, so 59.6 becomes 60 and reads "1m 00s", never
// "60s".
QString durationText(double seconds)
{
    qlonglong whole = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        const double rounded = std::round(seconds);
        // Capped before the cast, because converting a double too large for the integer type is
        // undefined.
        whole = rounded >= double(INT_MAX) ? INT_MAX : static_cast<qlonglong>(rounded);
    }
    if (whole < 60)
        return u"%1s"_s.arg(whole);
    if (whole < 3600)
        return u"%1m %2s"_s.arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    // Leftover seconds are dropped, not rounded: 3719 gives "1h 01m".
    return u"%1h %2m"_s.arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace pellam
