// The spending card: what receipts and invoices say was paid this month, last month and over the past twelve.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind spending, in the one currency most payments are in (between equally common ones, the code first
// in text order), or none with two payments or fewer. A payment is a receipt or invoice whose key details carry an
// amount and its currency.
std::optional<Insight> spending(const Context &context);

} // namespace pellam::Insights
