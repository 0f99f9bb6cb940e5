// Renaming chosen files where they lie: at once, told at the island, or after a review where each name can be edited.
#pragma once

#include "Model/Island.h"
#include "Model/NamingEngine.h"
#include "Model/Notices.h"
#include "Model/RenameSession.h"
#include "Model/SearchParts.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"
#include "Records/PellamSettings.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace pellam {

// Made and owned by the model, over what it reads when asked; main thread only. It owns the review shown and the
// runs waiting to rename at once. Both ways keep only the regular files (by lstat: folders, links and devices are
// dropped without a word), read them one at a time with an engine made from the user's settings with `renameFiles`
// on, `sortIntoFolders` and `onlyUnclearNames` off and no lessons, never move a file to another folder, and carry the
// name changes out as one batch through a MoveRun, whose entries go to the history. Its tasks hold it by QPointer and
// end with it; moves under way stop after the file in hand. Nothing fails towards the caller: the failed files'
// sentences, one a line, go out through `told`.
class RenameInPlace : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        std::function<PellamSettings()> settings;
        NamingEngine::Maker makeEngine;
        std::function<bool()> showsIsland;
        std::shared_ptr<Island> island;
        // Told of the files renamed when the island is off.
        std::shared_ptr<Notices> notices;
        // Entries join the history and are saved.
        std::function<void(const QList<HistoryEntry> &)> record;
        Springs withSpring;
        Pause pause;
    };

    // How long a finished review stays before it closes: longer when names changed.
    static constexpr std::chrono::milliseconds closeAfterChanges{900};
    static constexpr std::chrono::milliseconds closeAfterNothing{100};

    explicit RenameInPlace(Sources sources, QObject *parent = nullptr);
    ~RenameInPlace() override;

    // The regular files among `files`, in order; any thread.
    static QList<FileUrl> regularFiles(const QList<FileUrl> &files);
    // The engine settings of both ways: the user's, with the three forced.
    static PellamSettings renamingSettings(PellamSettings settings);
    // The name a typed `name` gives `file`: cleaned, with the file's extension kept unless the typed one is the same
    // ignoring letter case. Empty when the cleaning leaves nothing.
    static QString typedName(const QString &name, const FileUrl &file);

    // Renames the regular files at once; nothing without one. The island's working count shows now (when it is on),
    // and the run starts once every earlier run has ended: all files are read first, then the sure new names are
    // applied. The island then shows what changed and a note on the files left alone, or, with the island off, a
    // notification tells of the changes.
    void renameNow(const QList<FileUrl> &files);
    // Whether a rename at once is waiting or under way.
    bool renamingNow() const { return m_draining; }

    // Opens a review of the regular files, ending the one shown; nothing without one (a review shown stays).
    void openReview(const QList<FileUrl> &files);
    // The review shown; none while closed.
    RenameSession *session() const { return m_session; }
    // Applies the review's changed names; nothing while a file is still read, a change is under way or it is
    // finished. The review closes 0.9 s after names changed (0.1 s when none did), unless another review is shown by
    // then.
    void apply();
    // Ends the review: its reading stops before the next file and it is no longer shown.
    void close();

signals:
    // A new review is shown, or none.
    void sessionChanged();
    // A rename at once was told, its `changed` entries in order.
    void renamedNow(const QList<pellam::HistoryEntry> &changed);
    // The sentences of the files that failed, one a line.
    void told(const QString &sentence);

private:
    struct Run
    {
        QList<FileUrl> files;
        std::shared_ptr<const NamingEngine> engine;
        PellamSettings settings;
    };
    static QCoro::Task<> drain(QPointer<RenameInPlace> self);
    static QCoro::Task<> renameRun(QPointer<RenameInPlace> self, Run run);
    void tellRun(const QList<Island::Sorted> &changed, int unsure);
    static QCoro::Task<> read(QPointer<RenameSession> session, std::shared_ptr<const NamingEngine> engine,
                              Springs withSpring, CancelToken stop);
    static QCoro::Task<> applyNames(QPointer<RenameInPlace> self, QPointer<RenameSession> session);
    // What the moves came to goes to the history, and the failures' sentences are told.
    void recordMoves(const QList<HistoryEntry> &entries, const QStringList &failures);

    Sources m_sources;
    QList<Run> m_waiting;
    bool m_draining = false;
    QPointer<RenameSession> m_session;
    TaskHandle m_reading;
    // Cancelled with the part: moves stop after the file in hand.
    CancelToken m_stop;
    TaskHandle m_stopEnd{m_stop};
};

} // namespace pellam
