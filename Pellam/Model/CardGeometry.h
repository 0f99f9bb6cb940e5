// Where a folder card puts its slots: the card draws them there and the flights land on them, so both read these.
#pragma once

#include <QRectF>

#include <algorithm>
#include <cmath>

// Pure; any thread.
namespace pellam::CardGeometry {

enum class Kind { row, grid };

inline constexpr double padding = 13;
inline constexpr double header = 28; // the title line and the space below it
inline constexpr double rowSlot = 26;
inline constexpr double rowPitch = 31;
inline constexpr double gridSlot = 20;
inline constexpr double gridPitch = 24;
inline constexpr int gridRowsAtMost = 7;

// Slots of a row card `width` wide; at least one.
inline int rowSlots(double width)
{
    return std::max(int(std::floor((width - 2 * padding + rowPitch - rowSlot) / rowPitch)), 1);
}

// Columns of a grid card `width` wide; at least one.
inline int gridColumns(double width)
{
    return std::max(int(std::floor((width - 2 * padding + gridPitch - gridSlot) / gridPitch)), 1);
}

// Rows of a grid card holding `total` files, at most seven.
inline int gridRows(double width, int total)
{
    const int columns = gridColumns(width);
    return std::clamp((std::max(total, 1) + columns - 1) / columns, 1, gridRowsAtMost);
}

// The slots a card shows for `total` files: one at least, never more than fit.
inline int shownSlots(Kind kind, double width, int total)
{
    const int fit = kind == Kind::row ? rowSlots(width) : gridColumns(width) * gridRows(width, total);
    return std::min(fit, std::max(total, 1));
}

// The n-th slot of a card framed at `card`, in the card's own space: row slots along its last line, grid slots
// below the header.
inline QRectF slot(int n, const QRectF &card, Kind kind)
{
    if (kind == Kind::row) {
        const double top = card.bottom() - padding - rowSlot;
        return {card.left() + padding + n * rowPitch, top, rowSlot, rowSlot};
    }
    const int columns = gridColumns(card.width());
    return {card.left() + padding + (n % columns) * gridPitch,
            card.top() + padding + header + (n / columns) * gridPitch, gridSlot, gridSlot};
}

} // namespace pellam::CardGeometry
