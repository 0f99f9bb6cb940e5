// One paper of a tax pack as it went in: where its copy lies, and what of it stayed out or was renamed.
#pragma once

#include "Records/HistoryEntry.h"

#include <QString>

namespace pellam {

// A plain value, made by PaperCopy and read by the pack's spreadsheet.
struct PackedPaper
{
    HistoryEntry entry;
    QString inPack;              // its copy's path in the pack folder, "Invoices/Bill 2.pdf"; empty: a link, left out
    qsizetype linksLeftOut = 0;  // links inside a folder-like paper, not copied
    qsizetype namesMadeSafe = 0; // names inside it that were no UTF-8, copied under safe ones
};

} // namespace pellam
