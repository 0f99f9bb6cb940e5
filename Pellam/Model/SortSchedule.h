// When the scheduled automatic sort is due: an hour after the last one, or at the next evening.
#pragma once

#include "Records/PellamSettings.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <unicode/uversion.h>

#include <chrono>
#include <optional>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace pellam::SortSchedule {

constexpr std::chrono::seconds hourly{3600};
// The evening sort's wall-clock time in the user's zone.
inline const QTime evening(18, 0);

// The moment the sort after `base` (the last scheduled sort, else when auto-sort was switched on) is due: `base` plus
// an hour for `hourly`; for `evening`, 18:00:00 on the day of `base` in `zone` when that lies after `base`, else
// 18:00:00 the next day. A clock change that skips 18:00 gives the first valid time after it, one that repeats it the
// first of the two. None for the timing `arrival`, which has no schedule. Pure: any thread; never fails (a day ICU
// can't place falls back to `base`, as the comments inside say).
std::optional<QDateTime> due(PellamSettings::Timing timing, const QDateTime &base, const icu::TimeZone &zone);
// The same in the zone with that ICU identifier ("Europe/Berlin"); an unknown one is GMT.
std::optional<QDateTime> due(PellamSettings::Timing timing, const QDateTime &base, const QString &zoneId);

} // namespace pellam::SortSchedule
