// What one sorted file of an open card says. SortedRow.qml draws it.
#pragma once

#include "Model/FolderState.h"
#include "Records/HistoryEntry.h"

#include <QString>

// Pure; any thread (the texts are looked up through the interface-text cache).
namespace pellam::SortedRow {

// "name kept" when the file kept its name, else "was " and the name it had.
QString secondLine(const SortedFile &file);
// Put back where it was, as “<the name before the sort>”.
QString putBackHelp(const HistoryEntry &entry);
QString putBackTitle();
// The seal on every sorted row.
QString seal();

} // namespace pellam::SortedRow
