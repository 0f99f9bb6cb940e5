// Runs of dark and light along each row, checked against the finder ratios, then down the column through the middle.
#include "Platform/CodeFinders.h"

#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace pellam::CodeFinders {

namespace {

using Runs = std::array<int, 5>; // dark, light, dark, light, dark

constexpr int darkBelow = 128;
constexpr std::array<Runs, 2> finderRatios{Runs{1, 1, 3, 1, 1}, Runs{1, 1, 1, 1, 1}};

// Whether `runs` keep `ratios`, each run within half a module of its share (a module is at least a pixel).
bool keeps(const Runs &runs, const Runs &ratios)
{
    const int total = std::accumulate(runs.begin(), runs.end(), 0);
    const int parts = std::accumulate(ratios.begin(), ratios.end(), 0);
    if (total < parts)
        return false;
    const double module = double(total) / parts;
    for (size_t k = 0; k < runs.size(); ++k) {
        if (std::abs(runs[k] - ratios[k] * module) > std::max(0.5, ratios[k] * module / 2))
            return false;
    }
    return true;
}

bool isDark(const QImage &grey, int x, int y)
{
    return grey.constScanLine(y)[x] < darkBelow;
}

// The runs of the column `x` around the dark middle run at `y`; nothing when the column doesn't hold five.
std::optional<Runs> columnRuns(const QImage &grey, int x, int y)
{
    Runs runs{};
    int top = y;
    for (int k = 2; k >= 0; --k) {
        const bool dark = k % 2 == 0;
        while (top >= 0 && isDark(grey, x, top) == dark) {
            ++runs[size_t(k)];
            --top;
        }
        if (runs[size_t(k)] == 0)
            return std::nullopt;
    }
    int bottom = y + 1;
    for (int k = 2; k < 5; ++k) {
        const bool dark = k % 2 == 0;
        while (bottom < grey.height() && isDark(grey, x, bottom) == dark) {
            ++runs[size_t(k)];
            ++bottom;
        }
        if (runs[size_t(k)] == 0)
            return std::nullopt;
    }
    return runs;
}

// Whether the pattern of `across`, whose middle run is at (x, y), is found down the column too, about as large.
bool crossed(const QImage &grey, const Runs &across, const Runs &ratios, int x, int y)
{
    const std::optional<Runs> down = columnRuns(grey, x, y);
    if (!down || !keeps(*down, ratios))
        return false;
    const int width = std::accumulate(across.begin(), across.end(), 0);
    const int height = std::accumulate(down->begin(), down->end(), 0);
    return height * 2 >= width && width * 2 >= height;
}

bool rowShowsFinder(const QImage &grey, int y)
{
    std::vector<int> lengths; // alternating runs, the first one dark
    std::vector<int> starts;
    const uchar *row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
        const bool dark = row[x] < darkBelow;
        const bool runIsDark = lengths.size() % 2 == 1;
        if (lengths.empty() ? dark : dark != runIsDark) {
            lengths.push_back(0);
            starts.push_back(x);
        }
        if (!lengths.empty())
            ++lengths.back();
    }
    for (size_t first = 0; first + 5 <= lengths.size(); first += 2) {
        const Runs runs{lengths[first], lengths[first + 1], lengths[first + 2], lengths[first + 3], lengths[first + 4]};
        const int middle = starts[first + 2] + lengths[first + 2] / 2;
        for (const Runs &ratios : finderRatios) {
            if (keeps(runs, ratios) && crossed(grey, runs, ratios, middle, y))
                return true;
        }
    }
    return false;
}

} // namespace

bool showsFinder(const QImage &grey)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return false;
    for (int y = 0; y < grey.height(); ++y) {
        if (rowShowsFinder(grey, y))
            return true;
    }
    return false;
}

} // namespace pellam::CodeFinders
