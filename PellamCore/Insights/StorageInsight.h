// The storage card: how much room the user's files take and which kinds of file take the most.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind storage, over every file of the context, or none with fewer than thirty files or no bytes at all.
// A file without a kind counts as other.
std::optional<Insight> storage(const Context &context);

} // namespace pellam::Insights
