// The ranker's two caches: query vectors by text and prepared items by file.
#include "Search/MeaningSearch.h"

#include <mutex>
#include <string_view>

namespace pellam {

// Caches raw vectors by text and prepared items by file, both behind m_lock. prepared() looks an
// item up under a shared lock, builds a missing or outdated entry with no lock held, then stores
// it under an exclusive one. cached() does only the look-up, for a whole range, and leaves gaps
// that prepared() can fill. Without an embedder the word fields are still built and only the
// vectors are absent.
MeaningSearch::MeaningSearch(std::shared_ptr<const SentenceEmbedder> embedding, LocalCalendar calendar, Clock now)
    : m_embedding(std::move(embedding)), m_calendar(std::move(calendar)), m_now(std::move(now))
{}

std::optional<QList<double>> MeaningSearch::vector(const QString &text, bool remember)
{
    // Exclusive from the start, since an insert may follow. The mutex is not recursive, so no
    // caller may already hold it.
    const std::lock_guard lock(m_lock);
    if (const auto known = m_vectors.constFind(text); known != m_vectors.cend())
        return *known;
    if (!m_embedding)
        return std::nullopt;
    std::optional<QList<double>> computed = m_embedding->vector(text);
    // A failed computation is not remembered, so the same text is tried again next time.
    if (remember && computed)
        m_vectors.insert(text, *computed);
    return computed;
}

// Goes straight to the embedder without m_lock or m_vectors, so descriptions don't fill the query
// cache. The result is not scaled; prepared() does that.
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

std::shared_ptr<const MeaningSearch::Prepared> MeaningSearch::prepared(const SearchItem &item)
{
    {
        const std::shared_lock lock(m_lock);
        // The path alone is not enough, as a file may have changed since. The pointer is copied
        // out before the lock is released, so a later replacement can't take the entry away from
        // its holder.
        if (const auto known = m_prepared.find(item.id);
            known != m_prepared.end() && sameSignature(known->second->signature, item))
            return known->second;
    }
    // Built outside the lock: the embedding may take its time, and searches go on meanwhile.
    const std::optional<QList<float>> raw = item.vector ? item.vector : meaning(item);
    QList<Field> made = fields(item);
    // Built in the order of the fields, because a position found in the word table is used as an
    // index into them.
    QList<QStringList> words;
    for (const Field &field : made)
        words.append(field.ordered);
    // An entry without a vector is kept as well, so a failed embedding is not retried until the
    // signature changes.
    auto built = std::make_shared<const Prepared>(
        Prepared{item, std::move(made), raw ? std::optional(unit(*raw)) : std::nullopt, FieldWords(words)});
    const std::lock_guard lock(m_lock);
    m_prepared.insert_or_assign(item.id, built);
    return built;
}

QList<std::shared_ptr<const MeaningSearch::Prepared>> MeaningSearch::cached(const SearchItemList &items, qsizetype from,
                                                                            qsizetype to)
{
    QList<std::shared_ptr<const Prepared>> found;
    found.reserve(to - from);
    const std::shared_lock lock(m_lock);
    for (qsizetype index = from; index < to; ++index) {
        const auto known = m_prepared.find(items[index].id);
        // Null is appended rather than skipped, so that entry i still belongs to items[from + i].
        found.append(known != m_prepared.end() && sameSignature(known->second->signature, items[index]) ? known->second
                                                                                                        : nullptr);
    }
    return found;
}

size_t MeaningSearch::PathHash::operator()(const FileUrl &url) const noexcept
{
    const QString &path = url.path();
    return std::hash<std::u16string_view>()(
        std::u16string_view(reinterpret_cast<const char16_t *>(path.constData()), size_t(path.size())));
}

// Runs one item after another on the calling thread; an unchanged item costs only a look-up.
void MeaningSearch::prepare(const SearchItemList &items)
{
    for (const SearchItem &item : items)
        prepared(item);
}

} // namespace pellam
