// Which filed papers go into a tax pack, and the years a pack can be asked for.
#pragma once

#include "Exports/TaxPackPeriod.h"
#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>

#include <array>

// Stateless; any thread. The history screen asks on the main thread; the pack's maker on its worker. Nothing fails: a
// paper date that does not read is in no period and no year list, a paper whose file is gone in no pack.
namespace pellam::TaxPack {

// Invoices, receipts, bank statements and tax documents, in this order; no other kind enters a pack.
const std::array<FileCategory, 4> &kinds();
// A pack kind's papers by name: "Invoices", "Receipts", "Bank statements", "Tax documents" (their folder in the pack
// and their line in the summary).
QString papersName(FileCategory kind);

// The pack's papers in paper-date order (equal dates in history order): pack kinds only, not undone, dated in the
// period, one per destination (its first entry), files present.
QList<HistoryEntry> entries(const QList<HistoryEntry> &history, const Period &period);
QList<HistoryEntry> entries(const QList<HistoryEntry> &history, qint64 year);

// The calendar years, and the starting years of the financial years, of the papers of the pack kinds that were not
// undone (gone files included), each once, newest first.
QList<qint64> years(const QList<HistoryEntry> &history);
QList<qint64> financialYears(const QList<HistoryEntry> &history);

} // namespace pellam::TaxPack
