// Undo of sorts and entries: whole batches and single files put back, and the entries whose undo is under way.
#pragma once

#include "Model/HistoryKeeping.h"
#include "Model/OccasionCovers.h"
#include "Model/SoundPlayer.h"
#include "Model/Springs.h"

#include "Async/FirstAnswer.h"

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class FolderPages;
class HistoryStore;
class WatchedFolders;
struct PutBack;

// Made and owned by the model over what it reads and changes, which outlives it; main thread only. It owns the set of
// entries being undone; the history it marks through its sources, the pages through the reference it is given.
//
// Every change can be taken back; entries are marked undone, never removed. One undo claims its entries before
// anything waits, so two undos never take one file; and undos run one after another in the order they were asked
// for, so that a file changed by several batches goes back along its chain, newest change first. Nothing here fails
// towards its caller: a file not where its entry says stays (and is undone later), and `told` says so.
class Undoing : public QObject
{
    Q_OBJECT

public:
    // What the undos read and change besides the pages; the functions are called on the main thread.
    struct Sources
    {
        // The history in memory and its batches, newest first; the history assigned whole, and saved.
        std::function<const QList<HistoryEntry> &()> history;
        std::function<const QList<HistoryKeeping::Batch> &()> batches;
        std::function<void(const QList<HistoryEntry> &)> setHistory;
        std::function<void()> saveHistory;
        // The store of the whole history, older entries than those in memory included.
        std::shared_ptr<HistoryStore> store;
        // The folders whose pages a file put back alone leaves.
        const WatchedFolders &watchedFolders;
        Springs withSpring;
        std::shared_ptr<SoundPlayer> sounds;
        std::shared_ptr<OccasionCovers> covers;
    };

    Undoing(FolderPages &pages, Sources sources, QObject *parent = nullptr);
    ~Undoing() override;

    // Puts back the batch's files not yet undone or being undone; `then` runs on the main thread once it is over
    // (as soon as the history store has looked the batch up, when nothing is left to undo). The cue plays at once,
    // whatever there is to undo.
    void undo(const HistoryKeeping::Batch &batch, std::function<void()> then = {});
    // The batch of the history's newest change that took a file out of `folder`, whichever way it was sorted (its
    // page, a sort at once, arrivals, a run before a restart); nothing when none did.
    std::optional<HistoryKeeping::Batch> lastSort(const FileUrl &folder) const;
    // Whether the folder's last sort still has a file to put back that no undo has taken.
    bool canUndoLastSort(const FileUrl &folder) const;
    // Undoes the folder's last sort, its files flying home, then reads the folder again; nothing without one.
    void undoLastSort(const FileUrl &folder);
    // Puts back one file alone.
    void undo(const HistoryEntry &entry);
    // Entries whose undo is under way.
    const QSet<QUuid> &undoing() const { return m_undoing; }

signals:
    void undoingChanged();
    // A file came back: `original` is where its entry took it from, `place` where it is now (a free variant of that
    // name when the name was taken).
    void cameBack(const pellam::FileUrl &original, const pellam::FileUrl &place);
    // A sentence for the user: the files an undo couldn't put back.
    void told(const QString &sentence);

private:
    void undoEntries(const HistoryKeeping::Batch &batch, bool wholeBatch, std::function<void()> then);
    static QCoro::Task<> undoTask(QPointer<Undoing> part, HistoryKeeping::Batch batch, bool wholeBatch,
                                  std::function<void()> then);
    // Adds to `m_undoing` the entries neither undone nor under way, and answers their ids.
    QSet<QUuid> claim(const QList<HistoryEntry> &entries);
    // Each entry as the history holds it now, where it does.
    QList<HistoryEntry> latest(const QList<HistoryEntry> &entries) const;
    void putBackDone(const HistoryKeeping::Batch &batch, const QList<HistoryEntry> &tried, const PutBack &outcome);
    void markUndone(const QList<HistoryEntry> &putBack);
    // The pages after one file was put back: off its card, and read again where it came back to.
    void settlePutBack(const HistoryEntry &entry);

    FolderPages &m_pages;
    Sources m_sources;
    QSet<QUuid> m_undoing;
    // The serial queue of undos: answered when the undo asked for last has ended.
    std::shared_ptr<FirstAnswer<void>> m_lastTurn;
};

} // namespace pellam
