// The tax papers card: tax documents by tax year, and the papers usually filed with a Form 16 that are not there yet.
#pragma once

#include "Insights/Calendar.h"
#include "Insights/Context.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"

#include <QString>

#include <optional>

// Pure: reads only what is passed in, keeps nothing, never fails; on the thread of the calendar.
namespace pellam::Insights {

// The tax year of a file: "FY 2024-25" from a financial-year ("FY 2024-25") or assessment-year ("AY 2025-26") mark
// in its proposed or own name; otherwise from its date, as a financial year (April to March) when `indian` is set,
// else as the calendar year ("2024"). An invalid date is year 0.
QString taxYear(const InsightFile &file, const Calendar &calendar, bool indian);

// The card of kind tax, or none with fewer than two tax documents. Financial years for every paper as soon as one
// name carries a mark, calendar years otherwise; names and file dates suffice.
std::optional<Insight> tax(const Context &context);

} // namespace pellam::Insights
