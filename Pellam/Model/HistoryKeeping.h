// The saved history and what the model does with it over time: batches, housekeeping, the weekly note, milestones.
#pragma once

#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <optional>

namespace pellam {

class AppModel;

// Made and owned by the model, living as long as it; main thread only. It owns the history (loaded when the part is
// made, repaired from the move journal), its batches, the once-a-minute housekeeping loop and the milestone shown; the
// rest it reads and asks of the model.
//
// Assignment rules as the model's: an assignment stores and runs its side effects every time; the changed signal only
// when the value differs. Nothing here fails towards its caller: a history that can't be saved sets the model's
// `message`; the notice to other processes goes out once a save is durable (never from a test profile).
class HistoryKeeping : public QObject
{
    Q_OBJECT

public:
    // One sort's or one run's entries together.
    struct Batch
    {
        QUuid id;
        QDateTime date;              // the earliest of its entries
        QList<HistoryEntry> entries; // in history order
    };

    // Loads the history from the model's profile and installs the profile's move journal as the process's.
    explicit HistoryKeeping(AppModel &model);
    // The journal it installed goes with it, so that nothing writes into the support folder afterwards.
    ~HistoryKeeping() override;

    // History: saved whole through the profile's store after every change. Every assignment, equal or not, drops the
    // batches.
    const QList<HistoryEntry> &history() const { return m_history; }
    void setHistory(const QList<HistoryEntry> &value);
    // Where the history put files, in entries not undone: such files stay off the pages.
    QSet<FileUrl> tidiedFiles() const;
    // The entries added at the end in place, with one change told; nothing at all for none. The same as setting the
    // history plus the entries, without copying the history.
    void append(const QList<HistoryEntry> &entries);
    void saveHistory();
    // The same, for a change some of whose files failed: when the save fails too, `message` becomes the failure
    // lines followed by the save's sentence, so neither hides the other.
    void saveHistory(const QStringList &failures);
    // The history by batch, newest first; built once per change of the history.
    const QList<Batch> &batches() const;
    // Entries made elsewhere (renaming in place, typed moves) join the history; the pages they reach are read again.
    void record(const QList<HistoryEntry> &entries);
    // The same, leaving the save's outcome to the caller: the task ends once the save is durable, with nothing, or
    // with the sentence of its failure ("Quillory couldn’t save its history: …"); the message is left alone.
    QCoro::Task<std::optional<QString>> recordSaved(const QList<HistoryEntry> &entries);
    // The newest entry not undone that put a file at `sortedTo`.
    std::optional<HistoryEntry> entry(const FileUrl &sortedTo) const;
    // Forgets the whole history.
    void clearHistory();

    // Housekeeping: once a minute, from `startHousekeeping` to the part's end, the scheduled sort, the weekly note,
    // the widget summary, the user's own moves and, unless the computer is easy-going, the owed index refresh and
    // closer looks. The model's start calls `startHousekeeping` once.
    void startHousekeeping();
    // One pass, as the loop runs it every minute.
    void housekeep();
    // `force` shows the weekly note at once and stores nothing; otherwise, while `weeklyNote` is on, it shows when
    // "weeklyNoteShown" lies a week or more before `now`, and the first check only starts the week.
    void showWeeklyNoteIfDue(const QDateTime &now, bool force);
    // The note of the week before `now` at the island; nothing when that week holds no sorted file.
    void showWeeklyNote(const QDateTime &now);

    // Milestones: sorted files count toward a lifetime count ("sortedEver"); crossing a round number shows it.
    void countTowardMilestones(int sorted);
    const std::optional<int> &milestone() const { return m_milestone; }

signals:
    void historyChanged();
    void milestoneChanged();

private:
    void loadHistory();
    void runScheduledPellam(const QDateTime &now);
    static QCoro::Task<> housekeepingTask(QPointer<HistoryKeeping> part, CancelToken stop);
    // Sets the milestone shown with the named spring of the look.
    void showMilestone(std::optional<int> value, const char *spring);

    AppModel &m_model;
    QList<HistoryEntry> m_history;
    mutable std::optional<QList<Batch>> m_batchCache;
    std::optional<int> m_milestone;
    // The loop's only handle: it ends with the part.
    TaskHandle m_housekeeping;
};

} // namespace pellam
