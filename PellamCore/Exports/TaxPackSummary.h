// The tables behind a tax pack's summary: totals by kind, money texts, month by month and who was paid most.
#pragma once

#include "Exports/PackedPaper.h"
#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QMap>
#include <QString>

// Pure functions of the papers handed in (a pack's, in its order); any thread. Money is worded in QLocale()'s default
// locale at the time of the call. Nothing fails: amounts that do not read, empty payees and papers in other
// currencies than the month table's are left out of the sums.
namespace pellam::TaxPack {

// Sums by currency text; "?" holds amounts written without a currency.
using Sums = QMap<QString, double>;

struct Total
{
    FileCategory kind;
    qint64 count = 0; // every paper of the kind, with or without a readable amount
    Sums sums;
};
// One row per pack kind that has papers, in pack-kind order.
QList<Total> totals(const QList<HistoryEntry> &papers);

// "$3.00 + €12.50": each currency in text order, directly followed by its sum with two decimals and the locale's
// grouping ("?" writes no currency); empty for no sums.
QString money(const Sums &sums);

struct MonthRow
{
    QString month; // "Apr 2025" in English
    QString total;
};
// The invoices and receipts in their most frequent currency, summed by month of paper date, oldest first; empty when
// no paper names a currency.
QList<MonthRow> months(const QList<HistoryEntry> &papers);

struct PayeeRow
{
    QString name;
    QString total;
};
// The payees of the invoices and receipts (the words of a paper's description before "invoice", "receipt", "bill",
// …), by their largest sum in any currency, largest first, at most `top`.
QList<PayeeRow> payees(const QList<HistoryEntry> &papers, qsizetype top);

// "Summary.csv" of the pack: the receipts export's columns for each paper in the order given, "File" naming its copy in
// the pack (never the user's own path) and a last column "Note" telling what stayed out: "Left out: a link to
// another file", "2 links inside left out", "1 name inside renamed: it was not UTF-8" (joined by "; ").
QString spreadsheet(const QList<PackedPaper> &papers);

} // namespace pellam::TaxPack
