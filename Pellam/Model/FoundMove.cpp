/*
 * Finds sorted files that have left the place their history entry recorded. The entries are first
 * narrowed by age and state without touching the disk, and the disk search then runs on that
 * shorter list.
 */
#include "Model/FoundMove.h"

#include "Moving/Organizer.h"
#include "Platform/TrashFolders.h"

#include <QFileInfo>

#include <algorithm>

namespace pellam {

QList<HistoryEntry> FoundMove::candidates(const QList<HistoryEntry> &history, const QDateTime &now)
{
    const QDateTime cutoff = now.addSecs(-lookBack.count());
    QList<HistoryEntry> chosen;
    // A history of 1000 entries is walked from index 400; below 600 the max keeps the start at the
    // first entry.
    for (auto entry = history.cbegin() + std::max<qsizetype>(0, history.size() - newestChecked);
         entry != history.cend(); ++entry) {
        if (entry->date > cutoff && !entry->undone && entry->fileID)
            chosen.append(*entry);
    }
    return chosen;
}

QList<FoundMove> FoundMove::find(const QList<HistoryEntry> &candidates, const QList<FileUrl> &watched)
{
    QList<FoundMove> found;
    for (const HistoryEntry &entry : candidates) {
        if (QFileInfo::exists(entry.to.path()))
            continue;
        const auto now = Organizer::whereIsNow(entry, watched);
        if (now && !TrashFolders::holds(*now))
            found.append(FoundMove{.id = entry.id, .now = *now});
    }
    return found;
}

} // namespace pellam
