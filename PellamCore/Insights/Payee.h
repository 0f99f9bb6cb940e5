// Who a paper is from, as a name fit for a list of payees: vendor texts that are headings or numbers give none.
#pragma once

#include <QString>

#include <optional>

namespace pellam::Insights {

// Trimmed of spaces and tabs; nothing for under two characters, for text that names a document part ("invoice",
// "total", "#"…, anywhere and in any case) or that is at least a third numbers; text with capitals as it stands;
// lower-case text with each word capitalised and single spaces. Pure; any thread.
std::optional<QString> payee(const std::optional<QString> &vendor);

} // namespace pellam::Insights
