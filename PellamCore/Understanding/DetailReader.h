// Fills KeyDetails from a paper's text and its file name: the amount that matters most, the issue, due and expiry
// dates by the labels in front of them, the reference number and the vendor.
#pragma once

#include "Foundation/Regex.h"
#include "Platform/LocalCalendar.h"
#include "Understanding/KeyDetails.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// Pure functions over two patterns and two tables built once on first use (safe under concurrent first use): any
// thread may call them at any time. Nothing fails: a field that cannot be found stays absent. The current moment
// and the calendar only place relative and year-less dates.
namespace pellam::DetailReader {

struct Dates
{
    std::optional<QDateTime> document;
    std::optional<QDateTime> due;
    std::optional<QDateTime> expires;
};

struct Amount
{
    QString text; // as printed with its symbol or code, trimmed
    double value = 0;
    QString currency;
};

struct Currency
{
    QString symbol;
    QString code;
};

KeyDetails read(const QString &text, const QString &name, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                const LocalCalendar &calendar = LocalCalendar::user());

// The first issue-, due- and expiry-labelled dates, by the label nearest in the 24 code units in front of each
// date with a digit; the issue date falls back to the first unlabelled date, then to TextClues::firstDate().
Dates dates(const QString &text, const QDateTime &now = QDateTime::currentDateTimeUtc(),
            const LocalCalendar &calendar = LocalCalendar::user());

// The amount of the highest rank, then the largest value, then the first found.
std::optional<Amount> amount(const QString &text);

// The number of an amount's number part, the last "," or "." a decimal mark when at most two digits follow it:
// ‘1.234,50’ gives 1234.5, ‘1,00,000’ 100000, ‘2 500’ 2500.
std::optional<double> value(const QString &number);

// How much the lower-cased words in front of an amount make it the one to pay: 0 for a subtotal, 5 for an amount
// due, 1 for none of the known words.
int rank(const QString &context);

// The first labelled reference with at least three digits (‘Order #: 40-1182-77’).
std::optional<QString> number(const QString &text);

// The vendor: a labelled seller, else the name after "from" in the file name when the text shows it, else the
// first top line that is no heading, greeting or amount.
std::optional<QString> vendor(const QString &text, const QString &name);

// The candidate without punctuation (other than "." and "&") and white space at its ends; none under 2 characters.
std::optional<QString> clean(const QString &candidate);

const Regex &amountPattern();
const Regex &numberPattern();
// Lower-cased headings that are never a vendor ("tax invoice").
const QSet<QString> &generic();
// Symbols and their codes, in the order the amount pattern tries them.
const QList<Currency> &currencies();

} // namespace pellam::DetailReader
