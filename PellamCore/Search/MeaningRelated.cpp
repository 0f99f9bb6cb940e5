// The files most likely to hold the answer to a question: every matching word, kind and paper word counts, and
// closeness in meaning; no file is dropped for a missing word.
#include "Search/FileQuestions.h"
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <QtConcurrent>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace pellam {
namespace {

// Each thing a file matches is worth more than closeness in meaning can add.
constexpr double perMatch = 3.0;
constexpr double looseKindWeight = 2.0;
constexpr double paperWordWeight = 1.0;

// As many items as one task of the thread pool scores.
constexpr qsizetype itemsPerChunk = 1024;

// An item's score; the reasons are written again for the hits returned only.
struct Related
{
    qsizetype index = 0;
    int matches = 0;
    double score = 0;
};

// The items of one task of the thread pool: the scores of those that pass, and the prepared entries of all, null
// where an item was neither kept nor scored.
struct Chunk
{
    QList<Related> scored;
    QList<std::shared_ptr<const MeaningSearch::Prepared>> prepared;
    // Whether any entry was looked up or made here rather than kept.
    bool found = false;
};

// What every item is scored against, worked out once per question.
struct Asked
{
    const SearchQuery &query;
    // The content words and paper words stemmed, as the fields hold them.
    QStringList content;
    QStringList loose;
    std::optional<QList<float>> unit;
};

// The weight of the first field holding the stem.
std::optional<double> weightOf(const QString &stem, const MeaningSearch::Prepared &prepared)
{
    const int field = prepared.words.firstHolding(stem);
    if (field < 0)
        return std::nullopt;
    return prepared.fields[field].weight;
}

// Summed in doubles term by term, in order, so that every score comes out as it always has.
double dot(const QList<float> &a, const QList<float> &b)
{
    const float *left = a.constData();
    const float *right = b.constData();
    double sum = 0;
    for (qsizetype index = 0; index < a.size(); ++index)
        sum += double(left[index]) * double(right[index]);
    return sum;
}

// Three for each content word, asked loose kind and first paper word the item holds, plus their weights and twice
// the closeness.
Related score(const SearchItem &item, const MeaningSearch::Prepared &prepared, const Asked &asked)
{
    Related scored;
    double sum = 0;
    for (const QString &stem : asked.content) {
        if (const std::optional<double> weight = weightOf(stem, prepared)) {
            ++scored.matches;
            sum += *weight;
        }
    }
    if (item.category && asked.query.looseKinds.contains(*item.category)) {
        ++scored.matches;
        sum += looseKindWeight;
    }
    if (std::ranges::any_of(asked.loose, [&](const QString &stem) { return bool(weightOf(stem, prepared)); })) {
        ++scored.matches;
        sum += paperWordWeight;
    }
    if (asked.unit && prepared.unit && !asked.unit->isEmpty() && asked.unit->size() == prepared.unit->size())
        sum += 2 * dot(*asked.unit, *prepared.unit);
    scored.score = perMatch * scored.matches + sum;
    return scored;
}

// Higher scores first, equal ones in item order: the order a stable sort by score gives.
bool before(const Related &a, const Related &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    return a.index < b.index;
}

} // namespace

std::optional<QList<float>> MeaningSearch::questionVector(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<QList<double>> raw = vector(text, true);
    if (!raw)
        return std::nullopt;
    return unit(QList<float>(raw->cbegin(), raw->cend()));
}

QList<SearchHit> MeaningSearch::related(const SearchItemList &items, const QString &question, const QDateTime &now,
                                        int limit)
{
    SearchQuery query = QueryReader::read(question, now, m_calendar);
    QStringList content = query.words;
    content.removeIf([](const QString &word) { return FileQuestions::questionWords().contains(word); });
    query.words.clear();
    const Asked asked{query, MeaningSearch::stems(content), MeaningSearch::stems(query.looseWords),
                      questionVector(content.join(u' '))};

    std::shared_ptr<const Snapshot> kept;
    {
        const std::shared_lock lock(m_lock);
        if (m_snapshot && !items.isEmpty() && m_snapshot->items.isSharedWith(items))
            kept = m_snapshot;
    }
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < items.size(); start += itemsPerChunk)
        starts.append(start);
    // Chunks come back in item order, which settles the order among equal scores.
    const QList<Chunk> chunks = QtConcurrent::blockingMapped(starts, [&](qsizetype start) {
        const qsizetype end = std::min(items.size(), start + itemsPerChunk);
        Chunk chunk{{}, kept ? kept->prepared.mid(start, end - start) : cached(items, start, end), false};
        chunk.scored.reserve(end - start);
        for (qsizetype index = start; index < end; ++index) {
            if (!admits(items[index], query))
                continue;
            std::shared_ptr<const Prepared> &fields = chunk.prepared[index - start];
            if (!fields) {
                fields = prepared(items[index]);
                chunk.found = true;
            }
            chunk.scored.append(score(items[index], *fields, asked));
            chunk.scored.last().index = index;
        }
        return chunk;
    });
    if (!kept || std::ranges::any_of(chunks, &Chunk::found)) {
        auto made = std::make_shared<Snapshot>(Snapshot{items, {}});
        made->prepared.reserve(items.size());
        for (const Chunk &chunk : chunks)
            made->prepared.append(chunk.prepared);
        const std::lock_guard lock(m_lock);
        m_snapshot = std::move(made);
    }
    QList<Related> ranked;
    for (const Chunk &chunk : chunks)
        ranked.append(chunk.scored);
    if (std::ranges::any_of(ranked, [](const Related &one) { return one.matches > 0; }))
        ranked.removeIf([](const Related &one) { return one.score < perMatch; });
    // Only the best are put in order.
    const auto shown = ranked.begin() + std::clamp(qsizetype(limit), qsizetype(0), ranked.size());
    std::partial_sort(ranked.begin(), shown, ranked.end(), before);
    LocalCalendar::DayWriter days(m_calendar);
    QList<SearchHit> hits;
    for (auto best = ranked.begin(); best != shown; ++best)
        hits.append({items[best->index], best->score, passes(items[best->index], query, days).value_or(QStringList())});
    return hits;
}

} // namespace pellam
