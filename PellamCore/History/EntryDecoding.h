// Decoding many stored history entries at once, keeping the order and each failure's reason.
#pragma once

#include "Async/InChunks.h"
#include "Foundation/JsonCoding.h"
#include "Records/HistoryEntry.h"

#include <optional>

namespace pellam {

// One stored entry: decoded, or why not.
struct EntryDecoding
{
    std::optional<HistoryEntry> entry;
    QString failure;
};

// `decode(i)` for every i in [0, count), in order, on several threads for a long history (see inChunks): any thread
// but the global pool's. `decode` throws DecodingError for an entry that doesn't decode; any other throw ends the
// program.
template <typename Decode> QList<EntryDecoding> decodedEntries(qsizetype count, Decode decode)
{
    constexpr qsizetype entriesPerJob = 256;
    return inChunks(count, entriesPerJob, [&decode](qsizetype index) noexcept {
        try {
            return EntryDecoding{decode(index), {}};
        } catch (const DecodingError &error) {
            return EntryDecoding{std::nullopt, QString::fromUtf8(error.what())};
        }
    });
}

} // namespace pellam
