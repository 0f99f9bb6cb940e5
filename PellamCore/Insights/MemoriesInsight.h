// The memories card: the occasions the user's photos were gathered into and what they photograph most.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind memories, or none with fewer than twenty photos. An occasion is a folder under "Events/" (its
// files of any kind count); a photo's theme is the first theme whose folder name its folder ends with, letter case
// and all.
std::optional<Insight> memories(const Context &context);

} // namespace pellam::Insights
