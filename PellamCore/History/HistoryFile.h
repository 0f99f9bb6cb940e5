// "history.json": reading a list of entries element by element, and the text written.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QByteArray>
#include <QList>

namespace pellam {

// The newest entries "history.json" holds; the database keeps the rest.
inline constexpr qsizetype historyFileLimit = 5000;

struct HistoryFileReading
{
    // The entries that decoded, in file order.
    QList<HistoryEntry> entries;
    // The file exists but could not be read whole: unreadable, not a JSON array, or some element failed to decode.
    // Its entries must not be replaced by a shorter list without keeping the file.
    bool damaged = false;
};

// Reads a JSON array of entries; blocking, any thread. A missing file reads as empty and undamaged; a bad element is
// skipped, not fatal. What makes the file damaged is logged.
HistoryFileReading readHistoryFile(const FileUrl &file);

// The compact JSON array of the last `newest` entries of `history` (all of them when there are fewer).
QByteArray historyFileText(const QList<HistoryEntry> &history, qsizetype newest);

} // namespace pellam
