// A calendar month worded in the user's locale: "April 2025" and "Apr 2025" in English.
#pragma once

#include <QString>

// Pure functions on ICU's date formats in QLocale()'s default locale at the time of the call; any thread (each keeps
// its own formats). The month is named as such in every time zone. Empty text for a month outside 1 to 12 or a year
// the calendar cannot hold.
namespace pellam::MonthText {

QString full(qint64 year, int month);
QString abbreviated(qint64 year, int month);

} // namespace pellam::MonthText
