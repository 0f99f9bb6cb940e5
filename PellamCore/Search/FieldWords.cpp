// The merged word table of an item's fields.
#include "Search/FieldWords.h"

#include <algorithm>
#include <bit>

namespace pellam {
namespace {

// Borrows the characters of the text without copying them, so a view holds good only while its
// string lives.
std::u16string_view view(QStringView text)
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

} // namespace

FieldWords::FieldWords(const QList<QStringList> &fields)
{
    std::vector<std::pair<std::u16string_view, std::uint32_t>> all;
    // Each field gets one bit of a 32-bit mask; fields past the 32nd are left out, since a wider
    // shift is undefined.
    for (qsizetype field = 0; field < fields.size() && field < 32; ++field) {
        for (const QString &word : fields[field])
            all.emplace_back(view(word), std::uint32_t(1) << field);
    }
    // Sorting brings equal words together, so the merge below need look only at the last entry:
    // "cat" in fields 0 and 2 becomes one entry with the mask 1 | 4 = 5.
    std::ranges::sort(all, [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[word, bit] : all) {
        if (!m_entries.empty() && at(m_entries.back()) == word) {
            m_entries.back().fields |= bit;
            continue;
        }
        m_entries.push_back({std::uint32_t(m_text.size()), std::uint32_t(word.size()), bit});
        m_text.append(word);
    }
}

int FieldWords::firstHolding(QStringView word) const
{
    const std::u16string_view wanted = view(word);
    auto entry = std::lower_bound(m_entries.cbegin(), m_entries.cend(), wanted,
                                  [&](const Entry &one, std::u16string_view w) { return at(one) < w; });
    std::uint32_t fields = 0;
    if (wanted.size() >= 4) {
        // The words a word begins follow each other from the first not below it.
        for (; entry != m_entries.cend() && at(*entry).starts_with(wanted); ++entry)
            fields |= entry->fields;
    } else if (entry != m_entries.cend() && at(*entry) == wanted) {
        fields = entry->fields;
    }
    // The lowest set bit is the earliest field: a mask of 6 gives 1. Zero is caught first, as its
    // count would be 32.
    return fields ? std::countr_zero(fields) : -1;
}

} // namespace pellam
