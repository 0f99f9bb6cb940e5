// The videos card: how much room videos take, which sorts take the most, and the biggest ones.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind videos, or none with fewer than five. A video's sort is the first kind whose folder name stands
// anywhere in its folder, letter case and all, else "Other videos".
std::optional<Insight> videos(const Context &context);

} // namespace pellam::Insights
