// The one time span a typed search names: "last week", "march", "last friday", "sept 2023", "2021".
#pragma once

#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::QueryReader {

struct DatePhrase
{
    DateSpan interval;
    // Shown among what the search understood ("Last week", "March 2024", "Friday, March 8", "2021").
    QString label;
    // The tokens that named the span; the query reader drops them from the query.
    QSet<QString> used;

    friend bool operator==(const DatePhrase &, const DatePhrase &) = default;
};

// Takes the query's lower-case tokens in typed order. A relative phrase ("today" … "last year") wins over a month,
// a month ("march", "sep", with a year token anywhere) over a weekday ("friday"), and that over a year alone; among
// phrases the fixed order of the phrases decides, not the order in the text. A month without a year that has not
// begun yet is last year's. "last" or "past" before a month or weekday asks for the latest one that is over, "this"
// for the one in this year or week; the word then counts among those used. Every span is the calendar's: weeks start
// on the locale's first weekday, days end at local midnight. Pure, any thread; nothing when no span is named or the
// calendar cannot build it.
std::optional<DatePhrase> dates(const QStringList &tokens, const QDateTime &now, const LocalCalendar &calendar);

// Words that only say when ("last", "week", "weekend", "friday", "mar"): never left for a file to hold.
bool isTimeWord(const QString &token);

} // namespace pellam::QueryReader
