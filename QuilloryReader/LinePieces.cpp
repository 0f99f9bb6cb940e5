// Where a line picture wider than the recogniser reads at once is cut into pieces.
#include "LinePieces.h"

#include <algorithm>

namespace pellam::reader {

namespace {

// The column after `start` at which to cut a piece at most `widest` wide: the middle of its widest blank run within
// its second half, else `start` + `widest`.
int cutAfter(const std::vector<bool> &ink, int start, int widest)
{
    int best = start + widest;
    int bestRun = 0;
    int run = 0;
    for (int x = start + std::max(1, widest / 2); x < start + widest; ++x) {
        run = ink[size_t(x)] ? 0 : run + 1;
        if (run > bestRun) {
            bestRun = run;
            best = x + 1 - run + run / 2;
        }
    }
    return best;
}

} // namespace

std::vector<std::pair<int, int>> linePieces(const std::vector<bool> &inkColumns, int widest)
{
    const int width = int(inkColumns.size());
    std::vector<std::pair<int, int>> pieces;
    int start = 0;
    while (width - start > widest) {
        const int end = cutAfter(inkColumns, start, widest);
        pieces.emplace_back(start, end);
        start = end;
    }
    if (start < width)
        pieces.emplace_back(start, width);
    return pieces;
}

} // namespace pellam::reader
