// Readers of the dates a paper writes in its own ways (numeric day/month/year in the paper's day order, year first,
// month words of thirteen languages, East Asian forms, shop dates with two-digit years) and the order of day and
// month in numeric dates.
#pragma once

#include "Foundation/Regex.h"
#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Pure functions over constant patterns and tables, made once on first use (safe under concurrent first use): any
// thread may call them. Nothing fails: a pattern that cannot be compiled, a group that is not a number and a day the
// calendar lacks lose only the match concerned. Positions count UTF-16 code units. Dates stand at 12:00 in the
// calendar's time zone; every reader takes the calendar, the user's by default. Decimal digits of any script read as
// ASCII ones ("١٥/٠٣/٢٠٢٤", "２０２４年３月１５日").
namespace pellam::TextClues {

// One date a reader found: where its match begins and the day it reads.
struct DateAt
{
    qsizetype at = 0;
    QDateTime date;

    friend bool operator==(const DateAt &, const DateAt &) = default;
};

// The numeric pattern: day and month of one or two digits and a year 19xx or 20xx, with "/", "." or "-" between,
// not touching other digits or separators. Groups 1 and 2 are the first two numbers, group 3 the year.
const Regex &numericPattern();

// The matches of the numeric pattern over the text, its digits of any script read as ASCII ones.
QList<Regex::Match> numericMatches(const QString &text);

// Numeric dates in the day order the paper's own dates prove (paperDayFirst), else the calendar's. A number above
// 12 is the day wherever it stands. A day the calendar lacks ("31/04/2024") is no date.
QList<DateAt> numericDates(const QString &text, const LocalCalendar &calendar = LocalCalendar::user());
// The same from the numeric pattern's matches over the text, already found.
QList<DateAt> numericDates(const QList<Regex::Match> &matches, const QString &text, const LocalCalendar &calendar);

// Year-first dates ("2024-03-15", "2024/3/15", "2024.03.15").
QList<DateAt> isoDates(const QString &text, const LocalCalendar &calendar = LocalCalendar::user());

// Day, month word and year in thirteen languages ("15. März 2024", "1er avril 2024", "15 de marzo de 2024",
// "3 марта 2024"), "2024年3月15日" and "2024년 3월 15일", and the dotted year first ("2024. 3. 15."); in text
// order. English month words are left to the date detector.
QList<DateAt> worldDates(const QString &text, const LocalCalendar &calendar = LocalCalendar::user());

// Dates as tills and ledgers print them that the other readers miss, in text order: numeric day, month and two-digit
// year with one separator ("29/03/18", "02-01-18", "11.03.18" with two-digit parts), in the given day order unless a
// number above 12 says which is the day; and a day, month word and year with one separator or none ("02-JAN-18",
// "18 Mac 2018", "5-Ogos-18"), read when the year has two digits or the month word is Malay. A numeric one with one
// digit beside a padded "0x" ("9/06/17") is clipped, no date. A two-digit year below 70 is in this century, else in
// the last; a two-digit year followed by ":" is a time, not a year.
QList<DateAt> shortDates(const QString &text, bool dayFirst, const LocalCalendar &calendar = LocalCalendar::user());

// The text with its numeric dates as text recognition misread them put right, each character in its place: in a
// day, month and year of two, two and two or four characters ("D2/O2/17", "O6/C2/2016") whose day and month each hold
// an ASCII digit, the letters that look like digits as those digits; a 6 that leaves no date where a 0 makes one
// ("19/62/2018", "30/09/2617") as a 0.
QString repairedDates(const QString &text);

// The day order a paper's numeric dates (and its two-digit-year ones) prove: true when one of them can only be day
// first ("25/12/2023"), false when one can only be month first ("12/25/2023"), none when both or when the paper
// prints no numeric date. With neither, a paper that writes its dates with "/", an American state and ZIP code and
// "$" and no other currency is month first, and a paper without a state and ZIP code that names a day-first
// country's currency or tax (RM, €, £, ₹, GST, VAT, "Sdn Bhd"), company form ("Ltd", "plc", "GmbH", "S.A.") or
// postcode ("NR1 3QT"), or is written in a language other than English that puts the day first, is day first.
std::optional<bool> paperDayFirst(const QList<Regex::Match> &matches, const QString &text);

// Whether the user's locale writes the day before the month; worked out once per process.
bool dayFirst();

// The integer written by a run of decimal digits of any script (each character with a whole-number value 0 to 9);
// none for an empty run, any other character, or a value beyond a signed 64-bit integer.
std::optional<qint64> number(QStringView digits);

// Month words of thirteen languages, lower case, to their month (1 to 12); English words left out.
const QHash<QString, int> &monthNames();

// Malay month words that neither the English nor the world table holds ("mac", "ogos"), lower case.
const QHash<QString, int> &malayMonths();

} // namespace pellam::TextClues
