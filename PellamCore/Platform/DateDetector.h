// Finds the dates written in running text: numeric dates, dates with a month name, East Asian dates, day ranges and
// the relative words papers print ("tomorrow", "next Friday", "in 30 days").
#pragma once

#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pellam {

// One date found in a text. Positions count UTF-16 code units.
struct DateMatch
{
    qsizetype start = 0;
    qsizetype length = 0;
    QDateTime date;             // the day at 12:00 in the calendar's time zone, or at the time written beside it
    qint64 durationSeconds = 0; // positive for a range of days ("1 to 5 May 2024"): from `date` to the range's end

    qsizetype end() const { return start + length; }
    friend bool operator==(const DateMatch &, const DateMatch &) = default;
};

// What the detector reads, case-insensitively:
// - numeric dates with a four-digit year and "/", "." or "-" between the parts: day and month in the calendar's
//   order ("03/04/2024"), or the order the numbers force ("25/12/2023", "12/25/2023"); year first ("2024-03-15");
// - a day and a month word with or without a year ("15 March 2024", "March 15th, 2024", "15-Mar-2024",
//   "15. März 2024", "1er avril 2024", "15 de marzo de 2024", "3 марта 2024"): English month words and those of
//   MonthWords::world(); a date without a year is read in the year that puts it nearest to `now`, and only with an
//   English month word;
// - "2024年3月15日" and "2024년 3월 15일";
// - a weekday before a date joins it ("Friday, 15 March 2024"), and puts a date without a year in the year nearest to
//   `now` where the day falls on that weekday ("Friday 7 June" read in December 2026 is 7 June 2024); a time after a
//   date sets the instant
//   ("15/03/2024 14:30", "March 15, 2024 at 2:30 pm", "2024-03-15T10:30");
// - ranges: two dates joined by a dash, "to", "until", "till" or "through", and "1-5 May 2024", "May 1-5, 2024";
// - relative words, from `now`'s day: "today", "tomorrow", "yesterday", "the day after tomorrow", "the day before
//   yesterday", weekdays ("Friday", "this Friday" from today on, "next Friday" after today, "last Friday" before
//   today), "in 3 days", "2 weeks ago" (days, weeks, months).
// Digits are ASCII. A day the calendar lacks ("31/04/2024", "30 February 2024") is no date. A lone time, a month
// without a day ("March 2024") and two-digit years are not read.
//
// Made once and only read afterwards: any thread may call it at any time. Nothing fails; a pattern ICU cannot compile
// finds nothing and leaves a log line.
class DateDetector
{
public:
    explicit DateDetector(LocalCalendar calendar = LocalCalendar::user());

    // The dates of the text in text order, none overlapping another. Relative words and year-less dates are read
    // from `now`; without a valid `now` they are not read. One pass of each pattern over the text.
    QList<DateMatch> matches(const QString &text, const QDateTime &now) const;

    const LocalCalendar &calendar() const { return m_calendar; }

private:
    LocalCalendar m_calendar;
};

} // namespace pellam
