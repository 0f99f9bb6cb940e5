// Learning from the user's own changes: sorted files the user later moved or renamed are followed in the history,
// files put back count as undone, and what the user chose becomes lessons.
#include "Model/ChangeLearning.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"

#include <QFileInfo>

#include <algorithm>

namespace pellam {

ChangeLearning::ChangeLearning(Sources sources) : m_sources(std::move(sources)) {}

void ChangeLearning::learnFromYourChanges()
{
    if (m_sources.busyMoving())
        return;
    QList<HistoryEntry> candidates = FoundMove::candidates(m_sources.history(), m_sources.now());
    if (!candidates.isEmpty())
        followMoves(QPointer<ChangeLearning>(this), std::move(candidates), m_sources.watchedFolders.folders());
}

QCoro::Task<> ChangeLearning::followMoves(QPointer<ChangeLearning> self, QList<HistoryEntry> candidates,
                                          QList<FileUrl> watched)
{
    const QList<FoundMove> moves =
        co_await onPool([candidates, watched] { return FoundMove::find(candidates, watched); });
    if (self && !moves.isEmpty())
        self->followed(moves);
}

// The model may have changed while the files were looked for: each move is checked again against the history.
void ChangeLearning::followed(const QList<FoundMove> &moves)
{
    if (m_sources.busyMoving())
        return;
    LessonsKeeping &lessonsKeeping = m_sources.lessonsKeeping;
    Lessons lessons = lessonsKeeping.lessons();
    QList<HistoryEntry> history = m_sources.history();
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
    m_sources.keepHistory(history);
    if (!(lessons == lessonsKeeping.lessons()))
        lessonsKeeping.setLessons(lessons);
}

// What moving the entry's file from its `to` to `now` teaches: a name when the base name changed; a kind when it went
// into another kind's folder inside a watched folder, else a place there unless it is the kind's own folder.
void ChangeLearning::learnFrom(const HistoryEntry &entry, const FileUrl &now, Lessons &lessons) const
{
    const FileCategory kind = entry.category.value_or(FileCategory::other);
    if (now.baseName() != entry.to.baseName())
        lessons.noteRename(kind, entry.to.fileName(), now.fileName(), entry.from.fileName());
    const FileUrl folder = now.parent();
    if (folder == entry.to.parent())
        return;
    const QList<FileUrl> &folders = m_sources.watchedFolders.folders();
    const auto watched = std::find_if(folders.cbegin(), folders.cend(), [&folder](const FileUrl &each) {
        return folder.path().startsWith(each.path() + u'/');
    });
    if (watched == folders.cend())
        return;
    const QString relative = folder.path().mid(watched->path().size() + 1);
    const QString first = relative.section(u'/', 0, 0);
    // Several kinds may share a folder: a file that stays among its own kind's keeps its kind.
    const auto named = [this, &first](FileCategory category) {
        return m_sources.preferences.settings().folderName(category) == first;
    };
    const auto &kinds = FileCategory::allCases();
    const auto other = std::find_if(kinds.cbegin(), kinds.cend(), named);
    if (other != kinds.cend() && !named(kind)) {
        lessons.noteKind(
            Proposal(now, now.fileName(), folder, kind, QString(), Proposal::Source::unchanged, std::nullopt), *other);
        return;
    }
    if (m_sources.preferences.settings().folderName(kind) != relative)
        lessons.notePlace(now, kind, relative);
}

} // namespace pellam
