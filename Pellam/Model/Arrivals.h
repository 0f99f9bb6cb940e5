// Folder changes and arrivals runs: the watcher's reports gathered per folder, and files that arrive sorted by
// themselves.
#pragma once

#include "Model/FolderChange.h"
#include "Model/Island.h"
#include "Model/MoveRecorder.h"
#include "Model/MoveRun.h"
#include "Model/NamingEngine.h"
#include "Model/Notices.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace pellam {

class FolderPages;
class Preferences;
class WatchedFolders;

// Made and owned by the model over what it reads, which outlives it; main thread only. It owns the folders' waiting
// changes, their quiet waits, the running and queued arrivals runs and the arrivals already handled; it reads the
// watched folders, the preferences and the history, and reads and changes the folder pages. What it does to the rest
// of the model it announces by signal, which the model connects once. Its tasks hold it by QPointer and do nothing
// once it is gone; a run under way stops after the file in hand then. Nothing here fails towards its caller: a move
// that fails is told by `told` and the run goes on, unless the move journal refused it.
//
// Folder changes: the reports of a folder are gathered and acted on once the folder has been quiet for `quietSpell`
// and no sort of it runs (looked at again every `heldStep`). Acting starts an arrivals run (auto-sort on, as files
// arrive), announces `actedOnChanges` (the model refreshes the folder's part of the search index `indexAfterChange`
// later) and reads the folder's page again for new files when it was read.
//
// Arrivals runs: at most one per folder; a request while the folder's run or a sort of it is under way is queued and
// starts, over the whole folder, when that ends. A run moves a file only when its proposal changes something, is sure
// and the file is still an arrival; every file it looked at stays off later runs until quit. The files moved go out
// by `filed` as they are recorded, and `filingEnded` follows the run that filed any.
class Arrivals : public QObject
{
    Q_OBJECT

public:
    // What the runs read; the functions are called on the main thread and what they return must outlive the call.
    struct Sources
    {
        // A run or a report of a folder no longer watched does nothing.
        const WatchedFolders &watchedFolders;
        // Whether a folder is being sorted, and its page: read again after a change or a run, and a sort's page told
        // of the files filed since.
        FolderPages &folderPages;
        // Auto-sort, its timing, the island and the notifications.
        const Preferences &preferences;
        // When automatic sorting was last switched on.
        std::function<std::optional<QDateTime>()> automaticSince;
        // Paths of files the user left alone: never taken.
        std::function<const QSet<QString> &()> ignored;
        // The history as it is now, and where its entries not undone put files.
        std::function<const QList<HistoryEntry> &()> history;
        std::function<QSet<FileUrl>()> tidied;
        // A naming engine over the current settings and lessons.
        std::function<std::shared_ptr<const NamingEngine>()> engine;
        Pause pause;
        // Tells of the files sorted by themselves.
        std::shared_ptr<Island> island;
        // The desktop notifications after a run; none sends none.
        std::shared_ptr<Notices> notices;
    };

    explicit Arrivals(Sources sources);
    ~Arrivals() override;

    static constexpr std::chrono::seconds quietSpell{2};
    static constexpr std::chrono::seconds heldStep{1};
    static constexpr std::chrono::seconds indexAfterChange{15};
    static constexpr int mostArrivalsAtOnce = 10000;
    static constexpr double arrivalSeconds = 180;

    // Adds the reported files of `folder` (none: the whole folder changed; that stands until the action) and starts
    // its quiet wait again. A folder no longer watched is passed over.
    void folderChanged(const FolderChange &change);
    // The folder is no longer watched: its waiting changes and its queued run are dropped.
    void forgetFolder(const FileUrl &folder);

    // With auto-sort on, the files that arrived in a watched folder are named and moved by themselves. `changed`
    // narrows the run to the files the watcher named in a big folder; none looks at the whole folder.
    void pellamArrivals(const FileUrl &folder, const std::optional<QSet<FileUrl>> &changed);
    // Whether a watched folder's arrivals are being looked for or sorted.
    bool sortingArrivals(const FileUrl &folder) const { return m_arrivalRuns.contains(folder); }
    // Whether any folder's arrivals are being looked for or sorted.
    bool anyRunning() const { return !m_arrivalRuns.empty(); }
    // Folders whose arrivals run starts again when their run or sort ends.
    const QSet<FileUrl> &arrivalsAgain() const { return m_arrivalsAgain; }
    // Starts the run queued for the folder, if any; the end of a sort of the folder calls it. True when one was.
    bool startQueuedArrivals(const FileUrl &folder);
    // Where the user or an undo put files back (the places entries were undone to): never taken as arrivals.
    QSet<FileUrl> putBackFiles() const;

    // Arrived files that an arrivals run has handled (or an undo put back); until then they stay off the page.
    const QSet<FileUrl> &handledArrivals() const { return m_handledArrivals; }
    void setHandledArrivals(const QSet<FileUrl> &value) { m_handledArrivals = value; }
    void markHandled(const FileUrl &file) { m_handledArrivals.insert(file); }

signals:
    void arrivalRunsChanged();
    void arrivalsAgainChanged();
    // A run moved these files, in order: the model's history takes them in at once, since the run's next files are
    // checked against it.
    void filed(const QList<pellam::HistoryEntry> &entries);
    // A run that filed files ended or was stopped; every entry went out by `filed` before.
    void filingEnded();
    // The folder's gathered changes were acted on.
    void actedOnChanges(const pellam::FileUrl &folder);
    // A sentence for the user: a move that failed, a batch too big to sort by itself.
    void told(const QString &sentence);

private:
    struct ArrivalsRun
    {
        FileUrl folder;
        QDateTime since;
        QList<FileUrl> files;
        std::shared_ptr<const NamingEngine> engine;
        CancelToken stop;
    };
    static QCoro::Task<> debounce(QPointer<Arrivals> self, FileUrl folder, CancelToken stop);
    void actOnChanges(const FileUrl &folder);
    static QCoro::Task<> lookForArrivals(QPointer<Arrivals> self, FileUrl folder, QDateTime since,
                                         std::optional<QSet<FileUrl>> changed);
    void sortArrivals(const QList<FileUrl> &arrivals, const FileUrl &folder, const QDateTime &since);
    static QCoro::Task<> sortArrivalsTask(QPointer<Arrivals> self, ArrivalsRun run);
    bool stopsArrivals(const FileUrl &folder);
    // The moves of named arrivals, checked on the pool against the model's state as it is now.
    MoveRun arrivalMoves(const QList<Proposal> &proposals, const QUuid &batch, const ArrivalsRun &run) const;
    // Carries out the moves of `files` and takes in what became of each; false when the run must end.
    static QCoro::Task<bool> moveArrivals(QPointer<Arrivals> self, MoveRun moves, QList<FileUrl> files,
                                          QList<Island::Sorted> *sorted, MoveRecorder *recorder);
    // Takes in what became of one arrival; false when the run must end.
    bool tookArrival(const FileUrl &file, const MoveRun::Outcome &outcome, const FileUrl &folder,
                     QList<Island::Sorted> &sorted, MoveRecorder &recorder);
    void recordArrival(const Proposal &proposal, const FileUrl &folder, const HistoryEntry &entry,
                       QList<Island::Sorted> &sorted);
    static QCoro::Task<> endArrivals(QPointer<Arrivals> self, FileUrl folder, QList<Island::Sorted> sorted);
    void arrivalsStopped(const QList<Island::Sorted> &sorted);
    void arrivalsEnded(const FileUrl &folder);
    void checkAgainIfUnfinished(const FileUrl &folder);
    void setArrivalsAgain(const QSet<FileUrl> &value);

    Sources m_sources;
    QHash<FileUrl, QSet<FileUrl>> m_changedFiles;
    QSet<FileUrl> m_changedEverything;
    // Each folder's quiet wait: the only handle to it; a newer report replaces it.
    std::unordered_map<FileUrl, TaskHandle> m_pendingChanges;
    // Each folder's running arrivals work: the only handle to it.
    std::unordered_map<FileUrl, TaskHandle> m_arrivalRuns;
    QSet<FileUrl> m_arrivalsAgain;
    QSet<FileUrl> m_handledArrivals;
    // Cancelled with the part: every run's moves stop after the file in hand.
    CancelToken m_moveWaits;
    TaskHandle m_moveWaitsEnd{m_moveWaits};
};

} // namespace pellam
