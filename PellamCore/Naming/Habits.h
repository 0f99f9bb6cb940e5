// Rules offered from what the user keeps doing by hand: taught kinds, files put back, names kept, busy senders.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/Lessons.h"
#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"
#include "Records/Rule.h"
#include "Understanding/KeyDetails.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// A plain value: a rule to offer and the sentence that says which habit led to it. Its identity is the rule's text.
struct RuleSuggestion
{
    Rule rule;       // switched on, with a new random id
    QString because; // one English sentence

    const QString &id() const { return rule.text; }

    friend bool operator==(const RuleSuggestion &, const RuleSuggestion &) = default;
};

// Pure functions of their arguments; safe from any thread. Nothing throws: a habit without a folder, details or a
// sender simply gives no suggestion. The texts are English and not localised.
namespace Habits {

// How often a habit must repeat before a rule is offered for it. Files put back count one each, but a batch of
// several files put back whole counts once: that undo judges the sort, not one kind.
inline constexpr qsizetype leastPutBack = 3;
inline constexpr int leastKeptNames = 3;
inline constexpr qsizetype leastFromSender = 4;

// The folder the settings give a kind, if any.
using FolderFor = std::function<std::optional<QString>(FileCategory)>;

// One suggestion for each habit that repeated often enough, leaving out those the user already has as a rule (any
// letter case) or dismissed (same case), ordered by rule text. `history` is in the order the application keeps it;
// `keptNames` counts, per kind, the files whose old name the user kept.
QList<RuleSuggestion> suggestions(const QList<HistoryEntry> &history, const QHash<FileCategory, int> &keptNames,
                                  const QHash<FileUrl, KeyDetails> &details, const QList<Rule> &rules,
                                  const QSet<QString> &dismissed, const Lessons &lessons, const FolderFor &folderFor);

} // namespace Habits

} // namespace pellam
