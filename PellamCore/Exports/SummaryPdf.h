// "Summary.pdf" of a tax pack: totals, month by month, who was paid most, then the list of papers.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QString>

namespace pellam::TaxPack {

// Draws the summary of `papers` (a pack's, in its order) as an A4 PDF of 595 × 842 points at `pdf`, titled "Tax
// pack " + `title`, by "Quillory"; the list of papers runs on over further pages. Needs a GUI application for the
// fonts; any one thread at a time may call (the painter and the file are its own). Throws PellamError::missing with
// `pdf` when the file cannot be made or written whole; a part-written file is then removed.
void summaryPDF(const QList<HistoryEntry> &papers, const QString &title, const FileUrl &pdf);

} // namespace pellam::TaxPack
