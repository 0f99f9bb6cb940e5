// The ranker's two caches: query vectors by text and prepared items by file.
#include "Search/MeaningSearch.h"

namespace pellam {

MeaningSearch::MeaningSearch(std::shared_ptr<const SentenceEmbedder> embedding, LocalCalendar calendar, Clock now)
    : m_embedding(std::move(embedding)), m_calendar(std::move(calendar)), m_now(std::move(now))
{}

std::optional<QList<double>> MeaningSearch::vector(const QString &text, bool remember)
{
    const std::lock_guard lock(m_lock);
    if (const auto known = m_vectors.constFind(text); known != m_vectors.cend())
        return *known;
    if (!m_embedding)
        return std::nullopt;
    std::optional<QList<double>> computed = m_embedding->vector(text);
    if (remember && computed)
        m_vectors.insert(text, *computed);
    return computed;
}

std::optional<QList<float>> MeaningSearch::meaning(const SearchItem &item) const
{
    if (!m_embedding)
        return std::nullopt;
    const std::optional<QList<double>> raw = m_embedding->vector(description(item));
    if (!raw)
        return std::nullopt;
    QList<float> floats;
    floats.reserve(raw->size());
    for (const double value : *raw)
        floats.append(float(value));
    return floats;
}

MeaningSearch::Prepared MeaningSearch::prepared(const SearchItem &item)
{
    const size_t itemSignature = signature(item);
    {
        const std::lock_guard lock(m_lock);
        if (const auto known = m_prepared.constFind(item.id);
            known != m_prepared.cend() && known->signature == itemSignature)
            return *known;
    }
    // Built outside the lock: the embedding may take its time, and searches go on meanwhile.
    const std::optional<QList<float>> raw = item.vector ? item.vector : meaning(item);
    Prepared built{itemSignature, fields(item), raw ? std::optional(unit(*raw)) : std::nullopt};
    const std::lock_guard lock(m_lock);
    m_prepared.insert(item.id, built);
    return built;
}

void MeaningSearch::prepare(const QList<SearchItem> &items)
{
    for (const SearchItem &item : items)
        prepared(item);
}

} // namespace pellam
