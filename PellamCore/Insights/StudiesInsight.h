// The studies card: notes and assignments by subject, and what is due in the coming month.
#pragma once

#include "Insights/Context.h"
#include "Insights/Insight.h"

#include <optional>

// Pure: reads only the context, keeps nothing, never fails; on the thread of the context.
namespace pellam::Insights {

// The card of kind studies, or none with fewer than four study files. A file's subject comes from its title
// (Insights::subject), "Other notes" when the title names none; a file is due soon when its key details' due date
// lies from today to 30 days ahead.
std::optional<Insight> studies(const Context &context);

} // namespace pellam::Insights
