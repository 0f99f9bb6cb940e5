// The IDs and expiry dates card: papers that run out soon or have just run out, and where the user's ID papers lie.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind expiring, or none when no file's key details give an expiry date from 30 days ago on and there
// are fewer than two ID papers. Two ID papers make a card without any key details.
std::optional<Insight> expiring(const Context &context);

} // namespace pellam::Insights
