// A pack's papers, chosen in history order and ordered by paper date like the receipts export.
#include "Exports/TaxPack.h"

#include "Exports/PaperFile.h"
#include "Exports/ReceiptExport.h"

#include <QSet>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

namespace {

// The kind is tested for presence before it is read. An entry without one is never a pack paper,
// whereas the receipts export counts it as `other`. kinds() must return the same array on both
// calls, as begin and end are compared.
bool isPackPaper(const HistoryEntry &entry)
{
    return !entry.undone && entry.category && std::ranges::find(kinds(), *entry.category) != kinds().end();
}

// Each year `yearOf` gives for a pack paper, once, newest first.
QList<qint64> yearsBy(const QList<HistoryEntry> &history,
                      const std::function<std::optional<qint64>(const QString &)> &yearOf)
{
    // Gathers each year once; a set has no order, so the years are sorted afterwards.
    QSet<qint64> found;
    for (const HistoryEntry &entry : history) {
        if (!isPackPaper(entry))
            continue;
        // `yearOf` is the parameter here and hides the function of the same name. A date it cannot
        // read adds no year.
        if (const std::optional<qint64> year = yearOf(ReceiptExport::date(entry)))
            found.insert(*year);
    }
    QList<qint64> result(found.begin(), found.end());
    std::ranges::sort(result, std::greater<>());
    return result;
}

} // namespace

const std::array<FileCategory, 4> &kinds()
{
    static const std::array<FileCategory, 4> all{FileCategory::invoice, FileCategory::receipt,
                                                 FileCategory::bankStatement, FileCategory::taxDocument};
    return all;
}

QString papersName(FileCategory kind)
{
    switch (kind) {
    case FileCategory::invoice:
        return u"Invoices"_s;
    case FileCategory::receipt:
        return u"Receipts"_s;
    case FileCategory::bankStatement:
        return u"Bank statements"_s;
    // Serves tax documents, but any other kind would get this name as well, so pass pack kinds
    // only.
    default:
        return u"Tax documents"_s;
    }
}

QList<HistoryEntry> entries(const QList<HistoryEntry> &history, const Period &period)
{
    // Keeps the date beside its entry so that sorting need not read it from the name again. The
    // pointer leads into `history`, which outlives the list.
    struct Dated
    {
        QString date;
        const HistoryEntry *entry;
    };
    QList<Dated> taken;
    QSet<FileUrl> seen;
    for (const HistoryEntry &entry : history) {
        if (!isPackPaper(entry))
            continue;
        QString date = ReceiptExport::date(entry);
        // The period is tested before the destination is noted. A file without a stamp is dated by
        // its filing, so a path filed in 2023 and again in 2024 still enters the pack for 2024 by
        // its second entry.
        if (!period.contains(date) || seen.contains(entry.to))
            continue;
        seen.insert(entry.to);
        if (PaperFile::exists(entry.to))
            taken.append(Dated{std::move(date), &entry});
    }
    std::ranges::stable_sort(taken, {}, &Dated::date);
    // The entries are copied out, so the result no longer depends on `history`.
    QList<HistoryEntry> result;
    result.reserve(taken.size());
    for (const Dated &dated : taken)
        result.append(*dated.entry);
    return result;
}

QList<HistoryEntry> entries(const QList<HistoryEntry> &history, qint64 year)
{
    return entries(history, Period::calendar(year));
}

QList<qint64> years(const QList<HistoryEntry> &history)
{
    return yearsBy(history, yearOf);
}

QList<qint64> financialYears(const QList<HistoryEntry> &history)
{
    // A financial year runs from April to March and is named by its first year: "2024-04-01"
    // belongs to 2024, "2024-03-31" to 2023. A bare "2024" counts as 2023, in step with
    // Period::contains(), which takes a missing month as January.
    return yearsBy(history, [](const QString &date) -> std::optional<qint64> {
        const std::optional<qint64> year = yearOf(date);
        if (!year)
            return std::nullopt;
        const std::optional<int> month = monthOf(date);
        return month && *month >= 4 ? *year : *year - 1;
    });
}

} // namespace pellam::TaxPack
