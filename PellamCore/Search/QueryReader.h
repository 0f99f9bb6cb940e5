// Reads what a user types into the search field ("receipts from last month", "dog photos") into a SearchQuery.
#pragma once

#include "Platform/LocalCalendar.h"
#include "Records/Theme.h"
#include "Search/DatePhrases.h"
#include "Search/SearchQuery.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Pure: no state, no I/O, nothing fails. Any thread may call it; the word tables are built once on first use,
// thread-safely, and never change. Table entries are lower case.
namespace pellam::QueryReader {

// `now` and the calendar only feed the time span; the search field passes the current time and the user's calendar.
SearchQuery read(const QString &text, const QDateTime &now, const LocalCalendar &calendar);

// The text lower-cased (a typographic apostrophe read as a plain one) and cut at every character that is not a
// letter, number, apostrophe or full stop; pieces are trimmed of full stops and apostrophes and lose a final
// possessive "'s" ("year's" is "year"), empty ones dropped.
QStringList tokens(const QString &text);

// Words dropped from a query.
const QSet<QString> &ignored();
// Kind words that ask loosely: a file of the kind, or one holding the word, may match.
const QSet<QString> &paperWords();
// Paper words too general to narrow the results.
const QSet<QString> &generalPaperWords();
// A word to the picture theme it asks for.
const QHash<QString, Theme> &themeWords();
// Theme words that name a whole theme rather than something in it.
const QSet<QString> &broadThemeWords();

} // namespace pellam::QueryReader

namespace pellam {

// The theme's label in search ("Pets and animals").
QString searchName(Theme theme);

} // namespace pellam
