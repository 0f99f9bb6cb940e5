// The least, median and most of one figure over a benchmark's rounds.
#pragma once

#include <algorithm>
#include <vector>

struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};

// Any container of numbers (std::vector, QList); zeros when it is empty.
template <typename Values> Spread spreadOf(const Values &values)
{
    std::vector<double> sorted(values.begin(), values.end());
    if (sorted.empty())
        return {};
    std::sort(sorted.begin(), sorted.end());
    return {sorted.front(), sorted[sorted.size() / 2], sorted.back()};
}
