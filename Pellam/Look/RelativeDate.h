// A past moment said relative to now the way the platform's relative date formatter says it ("yesterday",
// "3 hours ago"), in the user's locale.
#pragma once

#include <QDateTime>
#include <QString>

namespace pellam {

// The largest calendar unit of which at least one whole lies between `date` and `now` (years, months, weeks, days,
// hours, minutes, else seconds), said with the named presentation (a named day where the locale has one) and wide
// units. A `date` after `now` counts as now. When ICU can't phrase it, the locale's short date and time. Pure; any
// thread.
QString relativeDate(const QDateTime &date, const QDateTime &now);

} // namespace pellam
