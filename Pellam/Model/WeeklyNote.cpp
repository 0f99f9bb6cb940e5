#include "Model/WeeklyNote.h"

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
        if (entry.undone || entry.date <= start)
            continue;
        ++files;
        copies += entry.to.parent().fileName() == Proposal::duplicatesFolder;
        receipts += entry.category == FileCategory::invoice || entry.category == FileCategory::receipt;
    }
    if (files == 0)
        return std::nullopt;
    QStringList pieces{QStringLiteral("%1 file%2 sorted").arg(files).arg(files == 1 ? "" : "s")};
    if (copies > 0)
        pieces.append(QStringLiteral("%1 cop%2 gathered").arg(copies).arg(copies == 1 ? "y" : "ies"));
    if (receipts > 0)
        pieces.append(QStringLiteral("%1 receipt%2 filed").arg(receipts).arg(receipts == 1 ? "" : "s"));
    return WeeklyNote{.headline = QStringLiteral("Your week with Quillory"), .detail = pieces.join(u" · ")};
}

} // namespace pellam
