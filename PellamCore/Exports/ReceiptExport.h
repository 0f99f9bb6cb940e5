// The filed invoices and receipts as comma-separated text, and the paper date and amount every export reads.
#pragma once

#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Stateless; any thread. Reads the history handed in and asks the file system only whether a file exists; writes
// nothing. Nothing fails: an entry that does not qualify has no row, an amount that does not read has no number.
namespace pellam::ReceiptExport {

// The header and one row per filed paper of `kinds` (an entry without a kind counts as `other`): undone entries,
// destinations met before and files gone since give no row. Rows in paper-date order ("2024-05" before
// "2024-05-01"), equal dates in history order; every line ends with a line feed; no byte-order mark.
QString csv(const QList<HistoryEntry> &history, const QSet<FileCategory> &kinds);

// "Date", "Description", "Amount", "Currency", "Kind" and "File": the header of csv().
const QStringList &header();
// A paper's fields under the first five headers: its row in csv() without the "File".
QStringList fields(const HistoryEntry &entry);

// "2024-05" or "2024-05-17": the date stamp in the file name of `to` (one at the end preferred, of a range the first
// date), else the day the entry was filed in the current time zone.
QString date(const HistoryEntry &entry);

// An amount text read as a number with two decimals ("1299.00", "-5.00"; empty when it holds no number) and the
// currency written with it ("₹", "USD"; empty when none). The numeral runs from the first digit to the last: inside
// it, "'", "’" and spaces group digits, and of "." and "," the last is the decimal separator when one or two digits,
// and nothing else, follow it, every other one grouping ("2.500,00 €" is 2500.00 in €). Anything else inside the
// numeral (a letter, a sign), an operator ("+", "*", "=", …) anywhere, or a minus or parenthesis elsewhere than a
// refund's makes it no number ("12a5", "5+3 €", "5-"). A refund keeps its sign: one minus before the numeral
// ("-5.00 €", "€ −5") or the numeral between parentheses ("(5.00)"). The currency is the rest: what is neither digit,
// separator, grouping, sign, parenthesis nor operator.
struct Amount
{
    QString number;
    QString currency;
};
Amount split(const QString &amount);

// The file name of `to` without extension, date stamp and recorded amount, trimmed of spaces, tabs, "-" and "_".
QString description(const HistoryEntry &entry);

} // namespace pellam::ReceiptExport
