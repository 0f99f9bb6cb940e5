// The value axis of the dashboard's column chart: round tick values and their compact labels.
#pragma once

#include <QList>
#include <QString>

namespace pellam::ChartScale {

// About `desired` evenly spaced round values from 0 up to the first one at or above `top` (steps of 1, 2 or 5 times
// a power of ten); [0, 1] when `top` is not above 0. Pure: any thread.
QList<double> ticks(double top, int desired = 4);

// `value` in the locale's compact notation ("1.2K", "3", "12M"), through ICU; the plain number when ICU can't format
// it. Pure: any thread.
QString compact(double value, const QString &locale);

} // namespace pellam::ChartScale
