// Clean-up of the watched folders: suggestions, sets of similar photos, and setting chosen files aside.
#pragma once

#include "Model/SetAside.h"
#include "Model/SplitOffer.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"
#include "Insights/CleanupItem.h"
#include "Reading/Pictures/BestShot.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace pellam {

// Made and owned by the model over what it reads, which outlives it; main thread only. It owns the suggestions, the
// similar sets, the sets kept whole (in memory only, so a restart offers them again), the two searches and the
// set-asides waiting their turn; searches and moves run on the pool with copies and publish here. What its moves and
// looks mean for the history, the message, the banner and the pages it announces by signal, for the model to connect.
// Moves under way when it goes stop after the file being moved (the journal keeps what moved).
//
// Nothing is ever deleted: a file set aside goes into the "Old files" folder of its watched folder or to the Trash, and
// every such move is one history entry of one batch, so undo puts it back. Nothing fails towards the caller: each file
// that could not be moved is one line of the sentence `told`.
class CleanUp : public QObject
{
    Q_OBJECT

public:
    // What the part reads; the functions are called on the main thread.
    struct Sources
    {
        // The watched folders, in the user's order.
        std::function<QList<FileUrl>()> watchedFolders;
        // The PDF being looked through for documents (the banner's); none while no look runs.
        std::function<std::optional<FileUrl>()> lookingInside;
        // Shows a file selected in the desktop's file manager; none shows nothing.
        std::function<void(const QUrl &file)> showItem;
        Springs withSpring;
    };

    explicit CleanUp(Sources sources);
    ~CleanUp() override;

    // The suggestions last found, in the engine's order; they only shrink between searches.
    const QList<CleanupItem> &cleanup() const { return m_cleanup; }
    bool lookingForCleanup() const { return m_lookingForCleanup; }
    // The sets of near-identical photos last found, less the sets kept whole.
    const QList<SimilarPhotos> &similar() const { return m_similar; }
    bool lookingForSimilar() const { return m_lookingForSimilar; }

    // Looks for suggestions, then for similar photos; nothing while a search for suggestions runs.
    void findCleanup();
    // Looks for similar photos among the first 800 photos of the watched folders; nothing while such a search runs.
    void findSimilarPhotos();
    // Sets the set's other photos aside into "Old files" and stops offering the set, whatever the moves did.
    void keepBest(const SimilarPhotos &set);
    // Keeps every photo of the set and stops offering it until the application starts again.
    void keepAll(const SimilarPhotos &set);
    // Moves the items into "Old files" or to the Trash as one batch, in order, on the pool, recording each move; the
    // items leave the suggestions at once, whether they move or not, and a search under way (for suggestions or
    // similar photos) leaves them out of what it finds. Then the failures, if any, are `told` and the moves announced
    // (`filesMoved`). A call while a set-aside runs waits its turn.
    void setAside(const QList<CleanupItem> &items, bool toTrash);
    // A set-aside is running or waiting.
    bool settingAside() const { return m_settingAside; }

    // Splitting a scanned stack. The offer waiting for the user's answer; the sheet's cancel sets it to none.
    const std::optional<SplitOffer> &splitOffer() const { return m_splitOffer; }
    void setSplitOffer(const std::optional<SplitOffer> &value);
    // Looks for the documents inside the PDF, announced by `lookingThrough` meanwhile; nothing while a look runs.
    // Ends with an offer of two or more documents, or a sentence `told`.
    void lookForDocuments(const FileUrl &pdf);
    // The offer (`splitOffer()` itself will do) goes to none at once. Writes each document of the offer as a PDF
    // beside the scan, then sets the scan aside into "Old files" with one history entry, both on the pool; then the
    // first new PDF is shown in the file manager. `then` runs once it is over, whatever happened.
    void split(SplitOffer offer, std::function<void()> then = {});

    // The "Old files" folder a file is set aside into: in the first watched folder, in stored order, that holds it
    // (WatchedRoot); beside the file when none does.
    FileUrl oldFilesFor(const FileUrl &file) const;

signals:
    void cleanupChanged();
    void lookingForCleanupChanged();
    void similarChanged();
    void lookingForSimilarChanged();
    void splitOfferChanged();
    void settingAsideChanged();
    // A sentence for the user: the files that could not be moved, or what a look for documents found.
    void told(const QString &sentence);
    // A look for documents starts on the PDF, then ends with none.
    void lookingThrough(const std::optional<pellam::FileUrl> &pdf);
    // Files were moved (a set-aside, or a split scan): their entries join the history, which is saved with the
    // failures' lines, and the search index is refreshed.
    void filesMoved(const QList<pellam::HistoryEntry> &entries, const QStringList &failures);
    // A scanned stack was split into documents beside it and went into "Old files": the pages holding it read again.
    void stackSplit(const pellam::FileUrl &scan);

private:
    static QCoro::Task<> cleanupTask(QPointer<CleanUp> part, QList<FileUrl> folders);
    static QCoro::Task<> similarTask(QPointer<CleanUp> part, QList<FileUrl> folders, QSet<FileUrl> kept,
                                     CancelToken stop);
    static QCoro::Task<> lookTask(QPointer<CleanUp> part, FileUrl pdf, PDFSplitter::Continues continues);
    static QCoro::Task<> splitTask(QPointer<CleanUp> part, SplitOffer offer, std::function<void()> then,
                                   CancelToken stop);
    void finishSplit(const SplitOffer &offer, const QList<FileUrl> &written, const SetAside::Done &moved);
    // The language model's answer to whether a page goes on, when the model is ready; none otherwise.
    static PDFSplitter::Continues continues();
    // One request of setAside.
    struct AsideRequest
    {
        QList<CleanupItem> items;
        bool toTrash = false;
    };
    // Carries the requests out one after another, each leaving the list once it is over, then clears `settingAside`.
    static QCoro::Task<> asideTask(QPointer<CleanUp> part, CancelToken stop);
    // The files of the set-asides running or waiting.
    QSet<FileUrl> filesSettingAside() const;
    // The proposals that move each file into its "Old files" under its own name, with `summary`s in item order.
    QList<Proposal> oldFilesProposals(const QList<FileUrl> &files, const QStringList &summaries) const;
    void finishSetAside(const SetAside::Done &done);
    // The files that could not be moved, one line each; nothing for none.
    void tellFailures(const QStringList &failures);
    void setSettingAside(bool value);
    void setLookingForCleanup(bool value);
    void setLookingForSimilar(bool value);
    void dropSet(const FileUrl &best);

    Sources m_sources;
    QList<CleanupItem> m_cleanup;
    bool m_lookingForCleanup = false;
    QList<SimilarPhotos> m_similar;
    bool m_lookingForSimilar = false;
    QSet<FileUrl> m_keptTogether;
    // What each search leaves out of what it finds, as it may have walked the folders before they moved: the files of
    // the set-asides running or waiting when it started and of those asked while it runs.
    QSet<FileUrl> m_cleanupLeaving;
    QSet<FileUrl> m_similarLeaving;
    TaskHandle m_similarSearch;
    std::optional<SplitOffer> m_splitOffer;
    // The set-aside running, then those waiting their turn.
    QList<AsideRequest> m_asideWaiting;
    bool m_settingAside = false;
    // Stops the moves under way when the part goes.
    CancelToken m_stopMoves;
};

} // namespace pellam
