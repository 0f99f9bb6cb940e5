// The filed invoices and receipts as comma-separated text, and the paper date and amount every export reads.
#pragma once

#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QSet>
#include <QString>

// Stateless; any thread. Reads the history handed in and asks the file system only whether a file exists; writes
// nothing. Nothing fails: an entry that does not qualify has no row, an amount that does not read has no number.
namespace pellam::ReceiptExport {

// The header and one row per filed paper of `kinds` (an entry without a kind counts as `other`): undone entries,
// destinations met before and files gone since give no row. Rows in paper-date order ("2024-05" before
// "2024-05-01"), equal dates in history order; every line ends with a line feed; no byte-order mark.
QString csv(const QList<HistoryEntry> &history, const QSet<FileCategory> &kinds);

// "2024-05" or "2024-05-17": the date stamp in the file name of `to` (one at the end preferred, of a range the first
// date), else the day the entry was filed in the current time zone.
QString date(const HistoryEntry &entry);

// An amount text read as a number with two decimals ("1299.00", empty when it holds no number) and the currency
// written with it ("₹", "USD", empty when none). The decimal separator is the last "." or "," when one or two
// digits, and nothing else, follow it; every other "." and "," groups digits ("2.500,00 €" is 2500.00 in €).
struct Amount
{
    QString number;
    QString currency;
};
Amount split(const QString &amount);

// The file name of `to` without extension, date stamp and recorded amount, trimmed of spaces, tabs, "-" and "_".
QString description(const HistoryEntry &entry);

} // namespace pellam::ReceiptExport
