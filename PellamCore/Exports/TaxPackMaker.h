// The tax pack file: a period's papers copied by kind, with "Summary.csv" and "Summary.pdf", zipped for the accountant.
#pragma once

#include "Exports/TaxPackPeriod.h"
#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QList>

namespace pellam::TaxPack {

// Copies the papers of `period` (entries()) into "<packName>/Invoices", "…/Receipts", … of a private working folder
// (PaperCopy: names made portable and unique without regard to case, "Bill.pdf", "bill 2.pdf"; folders copied whole;
// a paper that is a link, and links inside folders, left out), adds the summaries (spreadsheet(), which notes what
// was left out, and summaryPDF() of the papers copied) and zips the pack folder to `destination`, replacing what was
// there only once the zip is complete. The papers themselves are never touched. Gives the number of papers copied.
//
// Blocks for the copies and the zip: call it from a worker thread (a GUI application must exist for the summary's
// fonts). Calls share nothing and may run at once for different destinations. Throws the file system's
// std::system_error when a folder cannot be made or a paper copied, std::runtime_error when "Summary.csv" or the zip
// cannot be written, PellamError::missing with the PDF's URL when "Summary.pdf" cannot; the destination is then as
// it was, and the working folder is removed on every path.
qsizetype make(const QList<HistoryEntry> &history, const Period &period, const FileUrl &destination);
qsizetype make(const QList<HistoryEntry> &history, qint64 year, const FileUrl &destination);

} // namespace pellam::TaxPack
