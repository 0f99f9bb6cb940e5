// The insights engine: the own-names filter, one context for every builder, and the order of the cards.
#include "Insights/Insights.h"

#include "Insights/BillsInsight.h"
#include "Insights/ExpiringInsight.h"
#include "Insights/MemoriesInsight.h"
#include "Insights/Payee.h"
#include "Insights/ScreenshotsInsight.h"
#include "Insights/SpendingInsight.h"
#include "Insights/StorageInsight.h"
#include "Insights/StudiesInsight.h"
#include "Insights/TaxInsight.h"
#include "Insights/TripsInsight.h"
#include "Insights/VideosInsight.h"

#include <QHash>

#include <algorithm>

namespace pellam::Insights {
namespace {

// An invoice the user wrote: its payee, else its vendor as written, is one of the user's own names. `asked` keeps
// the answer for each vendor text, as the same few vendors come back on many invoices.
bool isOwnInvoice(const InsightFile &file, const QSet<QString> &mine, QHash<QString, bool> &asked)
{
    if (file.category != FileCategory::invoice || !file.details || !file.details->vendor)
        return false;
    const QString &vendor = *file.details->vendor;
    auto known = asked.constFind(vendor);
    if (known == asked.cend())
        known = asked.insert(vendor, mine.contains(payee(vendor).value_or(vendor).toLower()));
    return *known;
}

} // namespace

const QList<Builder> &builders()
{
    static const QList<Builder> all{bills,   expiring, spending,    trips,  tax,
                                    studies, memories, screenshots, videos, storage};
    return all;
}

QList<Insight> found(const QList<InsightFile> &files, const QSet<QString> &mine, const QDateTime &now,
                     const Calendar &calendar, const QList<Builder> &builders)
{
    QHash<QString, bool> asked;
    const Context::Keep notOwn = [&](const InsightFile &file) { return !isOwnInvoice(file, mine, asked); };
    const Context context(files, now, calendar, mine.isEmpty() ? Context::Keep() : notOwn);
    QList<Insight> cards;
    for (const Builder &build : builders) {
        if (std::optional<Insight> card = build(context))
            cards.append(std::move(*card));
    }
    std::stable_sort(cards.begin(), cards.end(), comesBefore);
    return cards;
}

bool comesBefore(const Insight &a, const Insight &b)
{
    if (a.relevance != b.relevance)
        return a.relevance > b.relevance;
    return a.kind < b.kind;
}

Insight with(Insight card, const QList<std::pair<QString, QString>> &figures)
{
    card.minis.clear();
    for (const auto &[value, label] : figures)
        card.minis.append({value, label});
    return card;
}

} // namespace pellam::Insights
