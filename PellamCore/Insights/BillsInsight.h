// The bills card: papers due in the next month, which of them press, and the payees who bill again and again.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind bills, or none when no invoice, bank statement or tax paper falls due between 3 days ago and 30
// days ahead and no payee has sent two invoices with an amount. Files without key details take no part, so the first
// pass of the insights screen gives no card.
std::optional<Insight> bills(const Context &context);

} // namespace pellam::Insights
