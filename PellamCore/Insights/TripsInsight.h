// The trips card: the journeys coming up and those made, from the tickets among the user's files.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind trips, or none when no ticket is dated today or later and there are fewer than two tickets. A
// ticket is dated by its key details' date, else by the file's date, so the card stands without key details too.
std::optional<Insight> trips(const Context &context);

} // namespace pellam::Insights
