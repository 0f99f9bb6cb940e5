// Sorts: a folder page's proposals carried out before the user's eyes, sorts at once and files handed in from outside.
#pragma once

#include "Model/Island.h"
#include "Model/LaunchArguments.h"
#include "Model/MoveRecorder.h"
#include "Model/MoveRun.h"
#include "Model/OccasionCovers.h"
#include "Model/SearchParts.h"
#include "Model/SoundPlayer.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Moving/UndoReport.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class FolderPages;
class LessonsKeeping;
class NamingEngine;
class Navigation;
class Preferences;
class WatchedFolders;

// Made and owned by the model over what it reads and changes, which outlives it; main thread only. It owns the counts
// of sorts begun and finished and the folders whose review or check is asked for; the pages, the lessons, the watched
// folders and the page shown it changes through the references it is given, the history through its sources; the rest
// of the model follows its sorts through its signals. Its tasks hold it by QPointer and do nothing once it is gone;
// the moves under way stop after the file in hand then. Nothing here fails towards its caller: a page sort and a
// hand-in tell what they couldn't sort with `told`; a sort at once answers it to its caller.
class SortRuns : public QObject
{
    Q_OBJECT

public:
    // What the sorts read and change besides the pages and the preferences; the functions are called on the main
    // thread.
    struct Sources
    {
        // Typed names become lessons as a sort begins.
        LessonsKeeping &lessonsKeeping;
        // Folders handed in become watched and shown.
        WatchedFolders &watchedFolders;
        Navigation &navigation;
        // The history: entries appended a batch at a time, saved whole, read.
        MoveRecorder::Record record;
        std::function<void()> saveHistory;
        std::function<const QList<HistoryEntry> &()> history;
        // A naming engine over the current settings and lessons, for a sort at once.
        std::function<std::shared_ptr<const NamingEngine>()> engine;
        // Which proposals form occasions, under which folder names.
        std::function<QCoro::Task<QHash<FileUrl, QString>>(QList<Proposal>)> occasions;
        // The computer asks for restraint: fewer reading lanes.
        std::function<bool()> easyGoing;
        // The processors reading lanes may use.
        std::function<int()> processors;
        Springs withSpring;
        Pause pause;
        std::shared_ptr<SoundPlayer> sounds;
        std::shared_ptr<OccasionCovers> covers;
        // Tells of the files sorted at once.
        std::shared_ptr<Island> island;
        // A test profile dresses occasion folders only when its launch arguments ask for it.
        bool testProfile = false;
        LaunchArguments arguments;
    };

    SortRuns(FolderPages &pages, const Preferences &preferences, Sources sources);
    ~SortRuns() override;

    // Sorting a folder page: the page's proposals carried out at the pace the motion setting sets, the files flying
    // to their cards, the history saved once at the end. One sort per folder at a time.
    // Returns at once: the moves run on one pool thread, the page follows on the main thread.
    void sort(const QList<Proposal> &proposals, const FileUrl &folder);
    // Sorts begun and finished during this run of the application.
    int sortsStarted() const { return m_sortsStarted; }
    int sortsFinished() const { return m_sortsFinished; }

    // The folder a review of waiting proposals opens: the first watched folder with proposals waiting; none when no
    // watched folder has any (pages of folders that aren't watched never count).
    std::optional<FileUrl> reviewTarget() const;
    // The proposals that review shows: as many as its sheet has rows, 0 without a folder to review.
    int reviewCount() const;
    // The window on `reviewTarget()`, asking for its review; nothing without one.
    void reviewWaitingChanges();
    // The folder whose review of waiting proposals is asked for.
    const std::optional<FileUrl> &reviewing() const { return m_reviewing; }
    void setReviewing(const std::optional<FileUrl> &value);
    // The folder whose check of files it isn't sure about is asked for; its page sets none when the sheet closes.
    const std::optional<FileUrl> &checking() const { return m_checking; }
    void setChecking(const std::optional<FileUrl> &value);
    // Folders become watched and shown; files are sorted at once in a task, and what it couldn't sort is told.
    void receive(const QList<FileUrl> &urls);
    // What a sort at once did: how many files were sorted, and the files that failed for another reason than being
    // gone.
    struct SortedNow
    {
        int sorted = 0;
        QList<UndoReport::Failure> failed;
    };
    // The folder's loose files, sorted at once.
    QCoro::Task<SortedNow> sortNow(FileUrl folder);
    // The files, each proposed afresh and applied under one batch.
    QCoro::Task<SortedNow> sortNow(QList<FileUrl> files);

signals:
    void sortsChanged();
    void reviewingChanged();
    void checkingChanged();
    // A sentence for the user: what a sort couldn't do.
    void told(const QString &sentence);
    // A page sort ended with nothing left waiting on the folder's page; the page still shows it sorting.
    void pageEmptied(const pellam::FileUrl &folder);
    // A page sort ended, `sorted` of its files moved and not undone meanwhile; the chime and the folder's read for
    // new files come after.
    void sortFinished(const pellam::FileUrl &folder, int sorted);
    // Files were moved: the search index should be refreshed `after` from now.
    void indexOutdated(std::chrono::seconds after);

private:
    // The page side of one sort, taking its move run's outcomes in order.
    struct Sorting;
    // Starts `run` once its names are cleaned, and shows its outcomes; `labels` are the page's cards.
    static QCoro::Task<> showSort(QPointer<SortRuns> self, std::shared_ptr<Sorting> sorting, MoveRun run,
                                  QHash<FileUrl, QString> labels);
    // True when it updated the page.
    bool showOutcome(Sorting &sorting, const MoveRun::Outcome &outcome);
    void flushSort(Sorting &sorting);
    void closeBatch(const Sorting &sorting);
    void finishSort(const FileUrl &folder, const QUuid &batch);
    void afterSort(const FileUrl &folder);
    QList<HistoryEntry> batchEntries(const QUuid &batch) const;
    void noteEdits(const QList<Proposal> &proposals, const FileUrl &folder);
    // Whether occasion folders are dressed: the setting, and in a test profile a launch argument too.
    bool coversOccasions() const;
    // Dresses the occasion folders the entries' files went into.
    void coverOccasions(const QList<HistoryEntry> &entries);
    void sortedNow(const QList<Island::Sorted> &sorted, const QList<FileUrl> &files);

    FolderPages &m_pages;
    const Preferences &m_preferences;
    Sources m_sources;
    int m_sortsStarted = 0;
    int m_sortsFinished = 0;
    std::optional<FileUrl> m_reviewing;
    std::optional<FileUrl> m_checking;
    // Cancelled with the part: every sort's waits end then, and its moves stop after the file in hand.
    CancelToken m_sortWaits;
    TaskHandle m_sortWaitsEnd{m_sortWaits};
};

} // namespace pellam
