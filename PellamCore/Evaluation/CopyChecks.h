// The copy checks of a scoring run: which labelled files copy which, found as the engine finds copies.
#pragma once

#include "Evaluation/ScoreTally.h"
#include "Reading/Duplicates.h"

#include <QCoroTask>

namespace pellam::Scoreboard {

// Each copy among the files of the folders that hold copy checks, mapped to the file it copies. The engine tells the
// original by its birth, which a copied evaluation folder no longer keeps (copying gives new births in the order the
// copier met the files), so each such folder is first copied afresh into a scratch folder in the truth's order: the
// files no entry calls a copy, then the copies in the order of their entries, each born after the one before. The
// answer names the files of `folder`. Reads the files (and copies them once); a file that can't be copied is left
// out with one line in logEvaluation. Await it on a thread with an event loop; never fails.
QCoro::Task<Duplicates::Copies> copiesOf(const FileUrl &folder, const QList<Truth> &entries);

// A copy check's outcome: right when the copy found for `file` is the one `copyOf` names (none for an empty one).
Outcome copyCheck(const FileUrl &file, const QString &copyOf, const Duplicates::Copies &copies);

} // namespace pellam::Scoreboard
