// The screenshots card: how many screen captures there are, which apps they come from and which are old.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind screenshots, or none with fewer than ten. A screenshot's app is the first of ScreenApps::apps()
// its title begins with, letter case aside, else "Other"; it is old when taken more than 90 days ago.
std::optional<Insight> screenshots(const Context &context);

} // namespace pellam::Insights
