// Outcomes of moves turned into history batches, announcements and failure sentences, one way for every caller.
#include "Model/MoveRecorder.h"

#include "Model/HistoryKeeping.h"

#include "Look/Thumbnails.h"

namespace pellam {

MoveRecorder::MoveRecorder(Record record, double recordEvery, Missing missing)
    : m_record(std::move(record)), m_recordEvery(recordEvery), m_missing(missing)
{
    m_sinceRecorded.start();
    // Connected in the constructor, ahead of anyone else's connection to `moved`, so thumbnails
    // follow the file before other direct listeners hear of it.
    connect(this, &MoveRecorder::moved, this,
            [](const HistoryEntry &entry) { Thumbnails::shared().moved(entry.from, entry.to); });
}

MoveRecorder::Record MoveRecorder::into(HistoryKeeping &history)
{
    // Holds the history by reference, so it must outlive the recorder.
    return [&history](const QList<HistoryEntry> &entries) { history.append(entries); };
}

MoveRecorder::Kind MoveRecorder::take(const MoveRun::Outcome &outcome)
{
    const FileUrl &file = outcome.proposal.original();
    // Missing and left files are sorted out first; what then remains without an applied move is a
    // real failure.
    if (outcome.missing()) {
        if (m_missing == Missing::tell)
            m_failures.append({file, outcome.failure});
        return Kind::missing;
    }
    if (outcome.left())
        return Kind::left;
    if (!outcome.applied) {
        m_failures.append({file, outcome.failure});
        return Kind::failed;
    }
    m_entries.append(outcome.applied->entry);
    emit moved(outcome.applied->entry);
    // The copy is in place and recorded, but the original stayed: it is told with the failures.
    if (outcome.applied->sourceKept)
        m_failures.append({file, std::make_exception_ptr(*outcome.applied->sourceKept)});
    // Looked at only after a file has moved. Moves made since the last batch stay unrecorded until
    // the next one is due or the caller calls `record()`, so a run has to end with that call.
    if (double(m_sinceRecorded.nsecsElapsed()) / 1e9 >= m_recordEvery)
        record();
    return Kind::moved;
}

void MoveRecorder::record()
{
    // `m_recorded` counts the entries already handed over: with 5 entries and 3 recorded, `mid(3)`
    // passes on the last 2. An empty batch is never handed over.
    if (m_record && m_recorded < m_entries.size())
        m_record(m_entries.mid(m_recorded));
    m_recorded = m_entries.size();
    m_sinceRecorded.restart();
}

QStringList MoveRecorder::sentences() const
{
    QStringList sentences;
    for (const UndoReport::Failure &failure : m_failures)
        sentences.append(UndoReport::description(failure.second));
    return sentences;
}

} // namespace pellam
