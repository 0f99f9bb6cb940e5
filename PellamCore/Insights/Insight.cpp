// Identities and hashes of the parts of an insight card.
#include "Insights/Insight.h"

#include <QHashFunctions>

namespace pellam {
namespace {

// A present value is mixed together with a true flag and an empty one hashes a lone false, so a
// fraction of 0 and a missing fraction do not go the same way.
template <typename T> size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : ::qHash(false, seed);
}

} // namespace

QString Insight::Row::id() const
{
    return title + u'|' + detail + u'|' + value;
}

size_t qHash(const Insight::Row &row, size_t seed) noexcept
{
    seed = qHashMulti(seed, row.title, row.detail, row.value, row.urgent, row.files);
    // The hash so far seeds the fraction's, and that result seeds the date's, so all seven fields
    // that equality compares take part.
    return hashOptional(row.date, hashOptional(row.fraction, seed));
}

size_t qHash(const Insight::Section &section, size_t seed) noexcept
{
    return qHashMulti(hashOptional(section.note, seed), section.title, section.rows);
}

size_t qHash(const Insight::Month &month, size_t seed) noexcept
{
    return qHashMulti(seed, month.start, month.value);
}

size_t qHash(const Insight::MonthUnit &unit, size_t seed) noexcept
{
    // Equality ignores the currency unless the unit is money, so the hash must too: two count
    // units with different currency texts are equal and need one hash.
    return unit.unit == Insight::MonthUnit::money ? qHashMulti(seed, int(unit.unit), unit.currency)
                                                  : ::qHash(int(unit.unit), seed);
}

size_t qHash(const Insight::Mini &mini, size_t seed) noexcept
{
    return qHashMulti(seed, mini.value, mini.label);
}

} // namespace pellam
