// Trimming a cache of file entries to its capacity: the entries of the files modified last stay.
#pragma once

#include "Platform/FileTime.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace pellam {

// `entries` maps a key to an entry with a `modified` FileTime (QHash or QMap). Among equal times the choice carries no
// meaning. Pure; the caller holds whatever lock guards `entries`.
template <typename Entries> void keepNewest(Entries &entries, qsizetype capacity)
{
    const qsizetype excess = entries.size() - capacity;
    if (excess <= 0)
        return;
    std::vector<std::pair<FileTime, QString>> ages;
    ages.reserve(size_t(entries.size()));
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        ages.emplace_back(entry->modified, entry.key());
    const auto cut = ages.begin() + excess;
    std::nth_element(ages.begin(), cut - 1, ages.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto age = ages.begin(); age != cut; ++age)
        entries.remove(age->second);
}

} // namespace pellam
