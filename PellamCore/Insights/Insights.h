// The insights engine: from the user's files to the ordered insight cards, through one builder per kind.
#pragma once

#include "Insights/Calendar.h"
#include "Insights/Context.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Pure: nothing is read from disk or kept between calls, and nothing fails; any thread, the builders run one after
// another on the calling one.
namespace pellam::Insights {

// A card builder: one card of its own kind, or none when it has nothing to say. It sees only the context.
using Builder = std::function<std::optional<Insight>(const Context &)>;

// The builders of every kind, in the order of InsightKind.
const QList<Builder> &builders();

// The cards about `files`, ordered: invoices the user wrote (their payee or vendor is one of `mine`, the user's own
// names in lower case) are dropped, `builders` run in their order on one context, and the cards are sorted.
QList<Insight> found(const QList<InsightFile> &files, const QSet<QString> &mine, const QDateTime &now,
                     const Calendar &calendar, const QList<Builder> &builders = Insights::builders());

// Higher relevance first; exactly equal relevances in the order of their kinds.
bool comesBefore(const Insight &a, const Insight &b);
// The card with one small figure per (value, label) pair, in order, in place of those it had.
Insight with(Insight card, const QList<std::pair<QString, QString>> &figures);

} // namespace pellam::Insights
