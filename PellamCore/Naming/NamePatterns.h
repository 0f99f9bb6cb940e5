// Makes sure the title of a bill, receipt, bank statement, ticket, contract or CV says what kind of paper it is, in
// the words people use for it: ‘Acme Power’ becomes ‘Acme Power bill’, a hotel stay a booking, a CV its person's.
#pragma once

#include "Records/FileCategory.h"

#include <QSet>
#include <QString>

// Pure functions: any thread may call them at once. Nothing fails: a missing text gives an empty head, and the title
// then changes only by the steps that need no text. The word tables are lower case, made once on first use (safe
// under concurrent first use) and never changed afterwards.
namespace pellam::NamePatterns {

// The words that already say the kind in a title of an invoice, receipt, bank statement or ticket; an empty set for
// every other category.
const QSet<QString> &kindsSaid(FileCategory category);

// Kind words beyond a category's own: any of them in a title means it already names some kind.
const QSet<QString> &otherKindWords();

// Words that make a contract's title say what it is ("agreement", "lease", "nda").
const QSet<QString> &agreementWords();

// The title with its kind said: the kind word of bills, receipts, statements and tickets, "MoU", "NDA" or
// "agreement" for contracts, "Resume <person>" for CVs; unchanged for every other category. `text` is the file's
// whole read text.
QString apply(const QString &title, FileCategory category, const QString &text);

// The kind word appended to a title of an invoice, receipt, bank statement or ticket that names neither its own kind
// nor any other, in basic or extended Latin letters only. `words` are the title's lower-case words, `plainHead` the
// plain form of the text's head (a hotel stay in it makes a ticket a booking).
QString withKind(const QString &title, const QSet<QString> &words, FileCategory category, const QString &plainHead);

} // namespace pellam::NamePatterns
