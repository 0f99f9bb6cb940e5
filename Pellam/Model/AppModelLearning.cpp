// Learning from the user's own changes: sorted files the user later moved or renamed are followed in the history,
// files put back count as undone, and what the user chose becomes lessons.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/CleanUp.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/Undoing.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"

#include <QFileInfo>

#include <algorithm>

namespace pellam {

void AppModel::learnFromYourChanges()
{
    if (busyMoving())
        return;
    QList<HistoryEntry> candidates = FoundMove::candidates(historyKeeping().history(), m_services.now());
    if (!candidates.isEmpty())
        followMoves(QPointer<AppModel>(this), std::move(candidates), m_watchedFolders->folders());
}

bool AppModel::busyMoving() const
{
    return !undoing().undoing().isEmpty() || arrivals().anyRunning() || cleanUp().settingAside() ||
           std::any_of(folderPages().states().cbegin(), folderPages().states().cend(),
                       [](const FolderState &state) { return state.sorting; });
}

QCoro::Task<> AppModel::followMoves(QPointer<AppModel> model, QList<HistoryEntry> candidates, QList<FileUrl> watched)
{
    const QList<FoundMove> moves =
        co_await onPool([candidates, watched] { return FoundMove::find(candidates, watched); });
    if (model && !moves.isEmpty())
        model->followed(moves);
}

// The model may have changed while the files were looked for: each move is checked again against the history.
void AppModel::followed(const QList<FoundMove> &moves)
{
    if (busyMoving())
        return;
    Lessons lessons = m_lessonsKeeping->lessons();
    QList<HistoryEntry> history = historyKeeping().history();
    for (const FoundMove &move : moves) {
        const auto entry = std::find_if(history.begin(), history.end(),
                                        [&move](const HistoryEntry &each) { return each.id == move.id; });
        if (entry == history.end() || entry->undone || QFileInfo::exists(entry->to.path()))
            continue;
        // Nothing is learned from a file put back by hand.
        if (move.now.parent() == entry->from.parent()) {
            entry->undone = true;
            continue;
        }
        learnFrom(*entry, move.now, lessons);
        entry->to = move.now;
    }
    historyKeeping().setHistory(history);
    if (!(lessons == m_lessonsKeeping->lessons()))
        m_lessonsKeeping->setLessons(lessons);
    historyKeeping().saveHistory();
}

// What moving the entry's file from its `to` to `now` teaches: a name when the base name changed; a kind when it went
// into another kind's folder inside a watched folder, else a place there unless it is the kind's own folder.
void AppModel::learnFrom(const HistoryEntry &entry, const FileUrl &now, Lessons &lessons) const
{
    const FileCategory kind = entry.category.value_or(FileCategory::other);
    if (now.baseName() != entry.to.baseName())
        lessons.noteRename(kind, entry.to.fileName(), now.fileName(), entry.from.fileName());
    const FileUrl folder = now.parent();
    if (folder == entry.to.parent())
        return;
    const QList<FileUrl> &folders = m_watchedFolders->folders();
    const auto watched = std::find_if(folders.cbegin(), folders.cend(), [&folder](const FileUrl &each) {
        return folder.path().startsWith(each.path() + u'/');
    });
    if (watched == folders.cend())
        return;
    const QString relative = folder.path().mid(watched->path().size() + 1);
    const QString first = relative.section(u'/', 0, 0);
    // Several kinds may share a folder: a file that stays among its own kind's keeps its kind.
    const auto named = [this, &first](FileCategory category) {
        return preferences().settings().folderName(category) == first;
    };
    const auto &kinds = FileCategory::allCases();
    const auto other = std::find_if(kinds.cbegin(), kinds.cend(), named);
    if (other != kinds.cend() && !named(kind)) {
        lessons.noteKind(
            Proposal(now, now.fileName(), folder, kind, QString(), Proposal::Source::unchanged, std::nullopt), *other);
        return;
    }
    if (preferences().settings().folderName(kind) != relative)
        lessons.notePlace(now, kind, relative);
}

} // namespace pellam
