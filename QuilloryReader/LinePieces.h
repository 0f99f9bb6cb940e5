// Where a line picture wider than the recogniser reads at once is cut into pieces.
#pragma once

#include <utility>
#include <vector>

namespace pellam::reader {

// The pieces [start, end) of a line picture `inkColumns.size()` columns wide, in order and together the whole line,
// none wider than `widest` (> 0). Each cut falls in the middle of the widest blank run in the second half of its
// piece, so a word is rarely cut through; a piece without any blank there is cut at `widest`. `inkColumns` tells,
// column by column, whether it holds ink. Pure; any thread.
std::vector<std::pair<int, int>> linePieces(const std::vector<bool> &inkColumns, int widest);

} // namespace pellam::reader
