// Pieces of text read on one printed row joined into one line, as a page recogniser gives them.
#pragma once

#include "Platform/TextRecognizer.h"

#include <QList>

namespace pellam::reader {

// The rows of `pieces`, top to bottom: pieces whose vertical middles lie within half the lower one's height of each
// other share a row, joined left to right with one space ("TOTAL" and "9.00" far apart on a till roll make
// "TOTAL 9.00"). `slope` is how far the rows of a slanted photo fall per width across (in fractions of the
// picture's height per fraction of its width): middles are compared as if the rows ran level. A row's box holds its
// pieces' boxes; its confidence is their mean. Pure; any thread.
QList<RecognizedLine> textRows(QList<RecognizedLine> pieces, double slope = 0);

} // namespace pellam::reader
