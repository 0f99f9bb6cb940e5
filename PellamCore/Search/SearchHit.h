// One ranked search result: the file, its score, why it matched and where in a recording.
#pragma once

#include "Search/SearchItem.h"

#include <QStringList>

#include <optional>

namespace pellam {

// A plain value, never stored; identified by its item's `id`. Equality and hashing cover every field.
struct SearchHit
{
    SearchItem item;
    // Hits are listed highest first.
    double score = 0;
    // Short sentences shown with the result ("Close in meaning").
    QStringList reasons;
    // Seconds into the recording where the first matching spoken piece starts; absent when the hit did not come
    // from what is said.
    std::optional<double> moment = std::nullopt;

    const FileUrl &id() const { return item.id; }

    friend bool operator==(const SearchHit &, const SearchHit &) = default;
};

size_t qHash(const SearchHit &hit, size_t seed = 0) noexcept;

} // namespace pellam
