// The saved history and what the model does with it over time: batches, housekeeping, the weekly note, milestones.
#pragma once

#include "Model/Island.h"
#include "Model/LaunchArguments.h"
#include "Model/Profile.h"
#include "Model/SearchParts.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class Preferences;
class WatchedFolders;

// Made and owned by the model over what it reads, which outlives it; main thread only. It owns the history (loaded
// when the part is made, repaired from the move journal), its batches, the once-a-minute housekeeping loop and the
// milestone shown. What the rest of the model does about it (the pages read again, the scheduled sort's runs, the
// housekeeping of other parts) it announces by signal, which the model connects once.
//
// Assignment rules as the model's: an assignment stores and runs its side effects every time; the changed signal only
// when the value differs. Nothing here fails towards its caller: a history that can't be saved is told by `failed`;
// the notice to other processes goes out once a save is durable (never from a test profile).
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

    // What the part reads; the functions are called on the main thread.
    struct Sources
    {
        // The history store, the journal beside it and the preferences file.
        Profile profile;
        // The launch arguments, which may give a test profile its milestones.
        LaunchArguments arguments;
        // Where the notice of a durable save goes; none posts nothing.
        std::optional<QDBusConnection> noticeBus;
        // Auto-sort and its timing, the weekly note.
        const Preferences &preferences;
        // The folders the cut-short moves of the last run are looked for in.
        const WatchedFolders &watchedFolders;
        // When automatic sorting was last switched on.
        std::function<std::optional<QDateTime>()> automaticSince;
        Springs withSpring;
        Pause pause;
        // The housekeeping's clock, and the user's time zone (an ICU identifier) the scheduled sorts fall in.
        std::function<QDateTime()> now;
        QString timeZone;
        // Shows the weekly note.
        std::shared_ptr<Island> island;
    };

    // Loads the history from the profile and installs the profile's move journal as the process's.
    explicit HistoryKeeping(Sources sources, QObject *parent = nullptr);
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
    // The same, for a change some of whose files failed: when the save fails too, `failed` carries the failure lines
    // followed by the save's sentence, so neither hides the other.
    void saveHistory(const QStringList &failures);
    // The history by batch, newest first; built once per change of the history.
    const QList<Batch> &batches() const;
    // Entries made elsewhere (renaming in place, typed moves) join the history and are saved; `recorded` follows.
    void record(const QList<HistoryEntry> &entries);
    // The same, leaving the save's outcome to the caller: the task ends once the save is durable, with nothing, or
    // with the sentence of its failure ("Quillory couldn’t save its history: …"); `failed` is not emitted.
    QCoro::Task<std::optional<QString>> recordSaved(const QList<HistoryEntry> &entries);
    // The newest entry not undone that put a file at `sortedTo`.
    std::optional<HistoryEntry> entry(const FileUrl &sortedTo) const;
    // Forgets the whole history.
    void clearHistory();

    // Housekeeping: once a minute, from `startHousekeeping` to the part's end, the scheduled sort, the weekly note,
    // then `housekeepingPass` for the rest. The model's start calls `startHousekeeping` once.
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
    // A save of the history after a sort, an undo or a put-back has begun: what others read of it may be told.
    void saving();
    void milestoneChanged();
    // A save failed: the sentence for the user, after the lines of what failed before it.
    void failed(const QString &sentence);
    // Entries made elsewhere joined the history, their save under way: the model reads the recent papers and the
    // pages the entries reach again and refreshes the search index.
    void recorded(const QList<pellam::HistoryEntry> &entries);
    // The scheduled sort is due, its date stored: the model starts every watched folder's arrivals run.
    void scheduledSortDue();
    // A housekeeping pass, after the scheduled sort and the weekly note: the model does its share (the widget
    // summary, the user's own moves and, unless the computer is easy-going, the owed index refresh and closer looks).
    void housekeepingPass();

private:
    void loadHistory();
    void runScheduledPellam(const QDateTime &now);
    static QCoro::Task<> housekeepingTask(QPointer<HistoryKeeping> part, CancelToken stop);
    // Sets the milestone shown with the named spring of the look.
    void showMilestone(std::optional<int> value, const char *spring);

    Sources m_sources;
    QList<HistoryEntry> m_history;
    mutable std::optional<QList<Batch>> m_batchCache;
    std::optional<int> m_milestone;
    // The loop's only handle: it ends with the part.
    TaskHandle m_housekeeping;
};

} // namespace pellam
