// Learning from the user's own changes: sorted files the user later moved or renamed are followed in the history,
// files put back count as undone, and what the user chose becomes lessons.
#pragma once

#include "Model/FoundMove.h"

#include "Naming/Lessons.h"
#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

namespace pellam {

class LessonsKeeping;
class Preferences;
class WatchedFolders;

// Made and owned by the application model over what it reads, which outlives it; main thread only. It keeps
// nothing of its own: the look for moved files runs on the pool and is dropped when this goes meanwhile. Nothing
// fails here: a file that can't be found is left as its entry says.
class ChangeLearning : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        // The history, and its assignment that also saves it.
        std::function<const QList<HistoryEntry> &()> history;
        std::function<void(const QList<HistoryEntry> &)> keepHistory;
        LessonsKeeping &lessonsKeeping;
        const WatchedFolders &watchedFolders;
        const Preferences &preferences;
        // The system is moving files itself: nothing is followed then.
        std::function<bool()> busyMoving;
        std::function<QDateTime()> now;
    };

    explicit ChangeLearning(Sources sources);

    // Sorted files the user moved or renamed since become lessons; nothing while the system is moving files.
    void learnFromYourChanges();

private:
    static QCoro::Task<> followMoves(QPointer<ChangeLearning> self, QList<HistoryEntry> candidates,
                                     QList<FileUrl> watched);
    void followed(const QList<FoundMove> &moves);
    void learnFrom(const HistoryEntry &entry, const FileUrl &now, Lessons &lessons) const;

    Sources m_sources;
};

} // namespace pellam
