// The dates a paper's text speaks of: all its plausible dates, the dates behind due-date labels, and the date the
// paper was made or issued.
#pragma once

#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over constant tables and patterns: any thread may call them. Nothing fails: what cannot be read is
// absent. Each call merges the date detector (Platform/DateDetector.h) with the paper readers of DateReaders.h, all
// in the given calendar, the user's by default, over the text with its misread dates put right (repairedDates()).
namespace pellam::TextClues {

// Words that mark a date of birth, lower case, looked for as plain substrings of the lower-cased 18 characters
// before a paper reader's date.
const QStringList &birthWords();

// Due-date labels of thirteen languages, lower case; the first of them (in this order) that a line holds decides.
// English deadlines are told by the words before a date ("before ", "by ", "until ", "till ", "within ").
const QStringList &dueLabels();

// English due-date labels of bills, lower case, looked for after those of dueLabels() ("payment due", "due date",
// "due by", "pay by").
const QStringList &englishDueLabels();

// The plausible dates of the text in text order: from 1990-01-01 00:00 UTC to 400 days after `now`, both included;
// none when that span is empty. The detector's dates come in its order, each after the paper readers' dates that
// begin before it (shop dates with two-digit years too, and a detector match that holds one is left out); a detector
// date right behind an English deadline word, or without four digits in a row or an English month abbreviation, is left
// out; so is a paper reader's date within 18 characters after a birth word. A year-first or month-word date inside a
// detector match yields to it. A numeric detector date (its time kept) is read again in the day order the paper proves,
// when that differs from the calendar's. A detector range gives its start and, when plausible, its end. With `first`,
// at most the first date.
QList<QDateTime> dates(const QString &text, const QDateTime &now, bool first,
                       const LocalCalendar &calendar = LocalCalendar::user());

// The dates standing right behind a due-date label (dueLabels(), then englishDueLabels()), at most one per line: the
// first date of the 40 characters after the label's first occurrence.
QList<QDateTime> dueDates(const QString &text, const QDateTime &now,
                          const LocalCalendar &calendar = LocalCalendar::user());

// The date the paper was made or issued: its first date, unless that falls on the day of a due date; then its first
// date that falls on no due date's day; the first date again when every one does. Only dates up to `now` count (a
// delivery or expiry date is not when the paper was made: pass the file's own time when it is earlier), and no date
// behind a birth word, whichever reader found it.
std::optional<QDateTime> firstDate(const QString &text, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                   const LocalCalendar &calendar = LocalCalendar::user());

// A detector's numeric date ("03/04/2024") read again in the given order; `date` itself when the text is not three
// numbers with a year from 1900, both others at most 12 and different.
QDateTime reread(const QString &matchText, const QDateTime &date, bool dayFirst,
                 const LocalCalendar &calendar = LocalCalendar::user());

} // namespace pellam::TextClues
