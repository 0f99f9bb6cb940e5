// The files of one undo moved back, and what became of each.
#pragma once

#include "Foundation/FileUrl.h"
#include "Moving/UndoReport.h"
#include "Platform/FileMover.h"
#include "Records/HistoryEntry.h"

#include <QList>

namespace pellam {

// A plain value: the outcome of putting back a list of entries, each file tried once, one after another.
struct PutBack
{
    QList<HistoryEntry> entries;       // put back, in the order tried
    QList<FileUrl> places;             // where each of them lies now: its `from`, or a free variant of that name
    QList<FileUrl> missing;            // the places where no file (or another file) was found
    QList<UndoReport::Failure> failed; // each entry's `to` with what stopped its move

    // Blocking, for a pool thread; never throws: every failure is kept. The entries themselves are not changed.
    static PutBack run(const QList<HistoryEntry> &entries, const FileMover &mover = FileMover());
};

} // namespace pellam
