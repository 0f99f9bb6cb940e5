// Every word of an item's fields in one sorted table, each with the fields holding it: one search finds the first
// field that holds a word.
#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

namespace pellam {

// A plain value made once per prepared item and only read afterwards, from any thread. The words sit side by side
// in one buffer, so a look-up reads a few close cache lines rather than a string per probe.
class FieldWords
{
public:
    FieldWords() = default;
    // The fields' words in field order, each list sorted ascending in code-unit order; at most 32 fields.
    explicit FieldWords(const QList<QStringList> &fields);

    // The index of the first field holding the word by MeaningSearch::Field::has()'s rule (the word itself, or for
    // a word of four or more code units a word it begins); -1 when none does.
    int firstHolding(QStringView word) const;

    friend bool operator==(const FieldWords &, const FieldWords &) = default;

private:
    struct Entry
    {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::uint32_t fields = 0; // bit i: field i holds the word

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    std::u16string_view at(const Entry &entry) const
    {
        return std::u16string_view(m_text).substr(entry.start, entry.length);
    }

    std::u16string m_text;        // the distinct words one after another, in ascending order
    std::vector<Entry> m_entries; // ascending, as the words are
};

} // namespace pellam
