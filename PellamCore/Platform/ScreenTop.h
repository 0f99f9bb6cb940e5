// The shape of a screen's top edge, where the notch island sits: no notch, a camera notch, or a capsule cut-out.
#pragma once

#include <QString>

#include <optional>

namespace pellam {

// A plain value; pure arithmetic, any thread. Linux reports no camera housing, so real screens measure `none` and
// the other kinds come only from the developer switch QUILLORY_SCREEN_TOP.
struct ScreenTop
{
    enum class Kind : quint8 { none, notch, capsule };

    Kind kind = Kind::none;
    // Of the notch or capsule, in points.
    double width = 0;
    double height = 0;
    // From the screen's top edge to the shape.
    double top = 0;

    double bottom() const { return top + height; }

    // `screenWidth`, the top safe-area inset, the free widths left and right of the camera housing (absent when the
    // screen reports none) and the menu-bar thickness, in points.
    static ScreenTop measure(double screenWidth, double safeTop, std::optional<double> left,
                             std::optional<double> right, double menuBar);
    // The measure of the switch's "W,T,L,R,M" (L or R empty: absent); none when the text is not five numbers so.
    static std::optional<ScreenTop> measureSwitch(const QString &text);

    friend bool operator==(const ScreenTop &, const ScreenTop &) = default;
};

} // namespace pellam
