// One rule of the user's list as the Rules pane shows and edits it: its summary, its kinds menu title, and the four
// texts of its editor, read from the rule and written back in the rule's own form.
#pragma once

#include "Records/FileCategory.h"
#include "Records/Rule.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

// Pure functions; safe from any thread. Nothing fails: an edit of a rule that is gone gives nothing.
namespace pellam::RuleRow {

// What the editor's four text fields hold.
struct Fields
{
    QString words;
    QString extensions;
    QString places;
    QString folder;

    friend bool operator==(const Fields &, const Fields &) = default;
};

// The rule's lists joined with ", " and its folder as it is.
Fields load(const Rule &rule);

// The entries of a text: split at every comma, each piece cut of spaces and tabs at both ends, empty pieces dropped,
// the order kept.
QStringList list(const QString &text);

// Writes all four fields into `rule`: words and places as lists; extensions as a list, each entry then lower-cased and
// stripped of dots at both ends (an entry of dots alone stays, empty); the folder cut of spaces and tabs.
void save(const Fields &fields, Rule &rule);

// The list with `edit` applied to the first rule whose id is `id`; nothing when no rule has that id or when the
// edited rule equals the stored one.
std::optional<QList<Rule>> change(const QList<Rule> &rules, const QUuid &id, const std::function<void(Rule &)> &edit);

// "<when> <then>." — what the rule's second line says.
QString summary(const Rule &rule);

// "Any kind" for no kinds, else the kinds' interface labels sorted by code point and joined with ", ".
QString kindsTitle(const QSet<FileCategory> &kinds);

} // namespace pellam::RuleRow
