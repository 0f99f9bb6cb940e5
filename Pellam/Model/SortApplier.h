// The moves of one folder page's sort, carried out away from the main thread, each reported as it is done.
#pragma once

#include "Model/OutcomeQueue.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Moving/Organizer.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <exception>
#include <optional>

namespace pellam {

// What became of one proposal. A plain value.
struct SortOutcome
{
    Proposal proposal; // as carried out: its name the cleaned one
    QString label;     // the card it went to
    std::optional<Organizer::Applied> applied;
    std::exception_ptr failure; // set when `applied` is not

    // The file was no longer where the proposal saw it.
    bool missing() const;
};

// A plain value holding its own copies of everything it needs, so that it never touches the model.
struct SortApplier
{
    QList<Proposal> proposals; // in the order they are carried out
    QHash<FileUrl, QString> labels;
    QUuid batch;
    PellamSettings settings;
    FileUrl folder; // the folder being sorted: no destination may lie outside it

    // Carries the proposals out one after another on the calling thread (blocks: run it on the pool), pushes one
    // outcome for each (quick moves' outcomes go a few milliseconds' worth at a time), then finishes the queue. A
    // proposal whose cleaned name is empty is passed over without an outcome. A failure to record a move ends the run
    // after that outcome (every later move would fail alike); so does `stop`, between two files.
    void run(OutcomeQueue<SortOutcome> &outcomes, const CancelToken &stop) const;
};

} // namespace pellam
