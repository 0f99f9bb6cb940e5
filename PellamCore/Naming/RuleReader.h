// Rules written as one English sentence: read by phrase patterns, or by the language model when those fail.
#pragma once

#include "Records/Rule.h"
#include "Records/RuleWords.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Pure functions over the read-only tables of Records/RuleWords.h; no state is kept between calls. read() and rule()
// may run on any thread; understand() must be awaited on a thread with an event loop. Nothing throws: a sentence
// that can't be read gives no rule.
namespace pellam::RuleReader {

// How long understand() waits for the model.
inline constexpr double modelSeconds = 20;

// The patterns first; when they give nothing and the language model is available, the model's reading of the
// trimmed sentence within `modelSeconds`. A model that fails or is late gives no rule.
QCoro::Task<std::optional<Rule>> understand(QString sentence);

// The phrase patterns alone. The rule's text is the sentence without its openers ("please", "always") and without
// "ever"; its folder is kept as written and made safe when the rule is applied.
std::optional<Rule> read(const QString &sentence);

// A rule about the files that `about` names: kinds, extensions, places and at most two other words. Nothing when
// `about` names nothing, or three or more words that no table knows.
std::optional<Rule> rule(const QString &sentence, const QString &about, Rule::Action action, const QString &folder);

} // namespace pellam::RuleReader
