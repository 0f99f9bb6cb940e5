// Setting files aside on the pool through the journal: into an "Old files" folder, or to the Trash.
#pragma once

#include "Model/MoveRun.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QUuid>

namespace pellam::SetAside {

// What one set-aside did, in item order: the moves to record and one sentence for each file that failed (a move that
// left its original behind is both).
using Done = MoveRun::Moved;

// Both run on the main thread and resume there, the moves on the pool; they touch no model state. Nothing is
// deleted or replaced, nothing fails towards the caller, and a cancelled `stop` ends the moves after the file being
// moved.

// Each proposal's file goes into its destination folder under its own name (a number added when the name is taken),
// journalled first; consecutive proposals into one folder are one run, confined to that folder's parent. A move the
// journal refuses is the last one tried. The entries carry no kind.
QCoro::Task<Done> intoOldFiles(QList<Proposal> proposals, QUuid batch, CancelToken stop);

// Each file goes to the Trash of its drive through the journal, as one run (Organizer::trash): its entry records the
// place taken there, with the file's identity. A move the journal refuses is the last one tried. `summaries` go with
// `files` one for one.
QCoro::Task<Done> intoTrash(QList<FileUrl> files, QStringList summaries, QUuid batch, CancelToken stop);

} // namespace pellam::SetAside
