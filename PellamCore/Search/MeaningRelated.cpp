// The files most likely to hold the answer to a question: every matching word, kind and paper word counts, and
// closeness in meaning; no file is dropped for a missing word.
#include "Search/FileQuestions.h"
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <algorithm>

namespace pellam {
namespace {

// Each thing a file matches is worth more than closeness in meaning can add.
constexpr double perMatch = 3.0;
constexpr double looseKindWeight = 2.0;
constexpr double paperWordWeight = 1.0;

double dot(const QList<float> &a, const QList<float> &b)
{
    double sum = 0;
    for (qsizetype index = 0; index < a.size(); ++index)
        sum += double(a[index]) * double(b[index]);
    return sum;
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

    LocalCalendar::DayWriter days(m_calendar);
    QList<SearchHit> hits;
    bool anyMatch = false;
    for (const SearchItem &item : items) {
        std::optional<QStringList> reasons = passes(item, query, days);
        if (!reasons)
            continue;
        const std::shared_ptr<const Prepared> ready = prepared(item);
        int matches = 0;
        double sum = 0;
        for (const QString &word : content) {
            if (const auto field = find(word, ready->fields)) {
                ++matches;
                sum += field->second;
            }
        }
        if (item.category && query.looseKinds.contains(*item.category)) {
            ++matches;
            sum += looseKindWeight;
        }
        if (std::ranges::any_of(query.looseWords,
                                [&](const QString &word) { return bool(find(word, ready->fields)); })) {
            ++matches;
            sum += paperWordWeight;
        }
        if (questionUnit && ready->unit && !questionUnit->isEmpty() && questionUnit->size() == ready->unit->size())
            sum += 2 * dot(*questionUnit, *ready->unit);
        anyMatch = anyMatch || matches > 0;
        hits.append({item, perMatch * matches + sum, std::move(*reasons)});
    }
    if (anyMatch)
        hits.removeIf([](const SearchHit &hit) { return hit.score < perMatch; });
    std::ranges::stable_sort(hits, [](const SearchHit &a, const SearchHit &b) { return a.score > b.score; });
    if (hits.size() > limit)
        hits.resize(std::max(limit, 0));
    return hits;
}

} // namespace pellam
