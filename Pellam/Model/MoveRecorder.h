// The recording half of a run of moves: entries into the history a batch at a time, moves announced, failures worded.
#pragma once

#include "Model/MoveRun.h"

#include "Moving/UndoReport.h"
#include "Records/HistoryEntry.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace pellam {

class HistoryKeeping;

// Made by a caller for one run (or runs carried out in turn) and fed each MoveRun::Outcome as it comes; main thread
// only. It holds the entries of the files moved until `recordEvery` seconds have passed since the last batch went to
// `record`, so that the history changes once per batch, not once per file (SortPace::flushInterval); record() sends
// what is held at once, and the caller calls it when the run ends. Each file moved is announced by moved() at once
// (the thumbnails follow it). A file whose original stayed behind is both an entry and a failure; a file no longer
// there is a failure only when the caller's policy says to tell it. Never fails.
class MoveRecorder : public QObject
{
    Q_OBJECT

public:
    // What the caller makes of a file no longer where its proposal saw it.
    enum class Missing { passOver, tell };
    // What one outcome was, for the caller's own policy.
    enum class Kind { moved, left, missing, failed };
    // Takes a batch of entries into the history; none keeps them in entries() alone.
    using Record = std::function<void(const QList<HistoryEntry> &)>;

    MoveRecorder(Record record, double recordEvery, Missing missing);
    // The batches appended to the model's history, which must outlive every call of the recorder.
    static Record into(HistoryKeeping &history);

    Kind take(const MoveRun::Outcome &outcome);
    // Sends the entries held to `record`, as one batch; nothing when none is held.
    void record();

    // Every entry taken, in order.
    const QList<HistoryEntry> &entries() const { return m_entries; }
    // Every file that failed, with its failure, in order.
    const QList<UndoReport::Failure> &failures() const { return m_failures; }
    // One sentence for each failure, in order (UndoReport::description).
    QStringList sentences() const;

signals:
    void moved(const HistoryEntry &entry);

private:
    Record m_record;
    double m_recordEvery;
    Missing m_missing;
    QList<HistoryEntry> m_entries;
    qsizetype m_recorded = 0;
    QList<UndoReport::Failure> m_failures;
    QElapsedTimer m_sinceRecorded;
};

} // namespace pellam
