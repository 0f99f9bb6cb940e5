// The files most likely to hold the answer to a question: every matching word, kind and paper word counts, and
// closeness in meaning; no file is dropped for a missing word.
#include "Search/FileQuestions.h"
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <QtConcurrent>

#include <algorithm>

namespace pellam {
namespace {

// Each thing a file matches is worth more than closeness in meaning can add.
constexpr double perMatch = 3.0;
constexpr double looseKindWeight = 2.0;
constexpr double paperWordWeight = 1.0;

// As many items as one task of the thread pool scores.
constexpr qsizetype itemsPerChunk = 1024;

struct Related
{
    qsizetype index = 0;
    int matches = 0;
    double score = 0;
    QStringList reasons;
};

double dot(const QList<float> &a, const QList<float> &b)
{
    double sum = 0;
    for (qsizetype index = 0; index < a.size(); ++index)
        sum += double(a[index]) * double(b[index]);
    return sum;
}

// Three for each content word, asked loose kind and first paper word the item holds, plus their weights and twice
// the closeness.
Related score(const SearchItem &item, const MeaningSearch::Prepared &prepared, const SearchQuery &query,
              const QStringList &content, const std::optional<QList<float>> &questionUnit)
{
    Related scored;
    double sum = 0;
    for (const QString &word : content) {
        if (const auto field = MeaningSearch::find(word, prepared.fields)) {
            ++scored.matches;
            sum += field->second;
        }
    }
    if (item.category && query.looseKinds.contains(*item.category)) {
        ++scored.matches;
        sum += looseKindWeight;
    }
    if (std::ranges::any_of(query.looseWords,
                            [&](const QString &word) { return bool(MeaningSearch::find(word, prepared.fields)); })) {
        ++scored.matches;
        sum += paperWordWeight;
    }
    if (questionUnit && prepared.unit && !questionUnit->isEmpty() && questionUnit->size() == prepared.unit->size())
        sum += 2 * dot(*questionUnit, *prepared.unit);
    scored.score = perMatch * scored.matches + sum;
    return scored;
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

QList<SearchHit> MeaningSearch::related(const QList<SearchItem> &items, const QString &question, const QDateTime &now,
                                        int limit)
{
    SearchQuery query = QueryReader::read(question, now, m_calendar);
    QStringList content = query.words;
    content.removeIf([](const QString &word) { return FileQuestions::questionWords().contains(word); });
    query.words.clear();
    const std::optional<QList<float>> questionUnit = questionVector(content.join(u' '));

    QList<qsizetype> starts;
    for (qsizetype start = 0; start < items.size(); start += itemsPerChunk)
        starts.append(start);
    // Chunks come back in item order, so the stable sort below keeps the items' order among equal scores.
    const QList<QList<Related>> chunks = QtConcurrent::blockingMapped(starts, [&](qsizetype start) {
        LocalCalendar::DayWriter days(m_calendar);
        const qsizetype end = std::min(items.size(), start + itemsPerChunk);
        const QList<std::shared_ptr<const Prepared>> ready = cached(items, start, end);
        QList<Related> scored;
        for (qsizetype index = start; index < end; ++index) {
            std::optional<QStringList> reasons = passes(items[index], query, days);
            if (!reasons)
                continue;
            const std::shared_ptr<const Prepared> fields =
                ready[index - start] ? ready[index - start] : prepared(items[index]);
            scored.append(score(items[index], *fields, query, content, questionUnit));
            scored.last().index = index;
            scored.last().reasons = std::move(*reasons);
        }
        return scored;
    });
    QList<Related> ranked;
    for (const QList<Related> &chunk : chunks)
        ranked.append(chunk);
    if (std::ranges::any_of(ranked, [](const Related &one) { return one.matches > 0; }))
        ranked.removeIf([](const Related &one) { return one.score < perMatch; });
    std::ranges::stable_sort(ranked, [](const Related &a, const Related &b) { return a.score > b.score; });
    QList<SearchHit> hits;
    for (const Related &best : ranked.mid(0, std::max(0, limit)))
        hits.append({items[best.index], best.score, best.reasons});
    return hits;
}

} // namespace pellam
