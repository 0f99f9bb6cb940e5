/*
 * Counts the week's entries in one pass over the history, then joins the counts into one line of
 * text.
 */
#include "Model/WeeklyNote.h"

#include "Look/CountWording.h"
#include "Records/Proposal.h"

#include <QStringList>

namespace pellam {

std::optional<WeeklyNote> WeeklyNote::of(const QList<HistoryEntry> &history, const QDateTime &now)
{
    const QDateTime start = now.addSecs(-week.count());
    int files = 0;
    int copies = 0;
    int receipts = 0;
    for (const HistoryEntry &entry : history) {
        // An entry exactly 604800 seconds old is left out. There is no upper bound, so one dated
        // after `now` counts.
        if (entry.undone || entry.date <= start)
            continue;
        ++files;
        // Each comparison adds 0 or 1, and the counts overlap: a receipt in the duplicates folder
        // raises all three.
        copies += entry.to.parent().fileName() == Proposal::duplicatesFolder;
        receipts += entry.category == FileCategory::invoice || entry.category == FileCategory::receipt;
    }
    if (files == 0)
        return std::nullopt;
    QStringList pieces{CountWording::counted(files, QStringLiteral("%lld files sorted"))};
    if (copies > 0)
        pieces.append(CountWording::counted(copies, QStringLiteral("%lld copies gathered")));
    if (receipts > 0)
        pieces.append(CountWording::counted(receipts, QStringLiteral("%lld receipts filed")));
    return WeeklyNote{.headline = QStringLiteral("Your week with Quillory"), .detail = pieces.join(u" · ")};
}

} // namespace pellam
