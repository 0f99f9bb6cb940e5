// The widget palette's table.
#include "WidgetPalette.h"

namespace pellam {
namespace {

// Picks a colour from a table of light and dark 0xRRGGBB pairs, using the enumerator as the index,
// and unpacks the chosen half into a QColor. A tone added to the enum therefore needs its pair at
// the same place in the table.
struct Pair
{
    quint32 light;
    quint32 dark;
};

// In the order of WidgetPalette::Tone.
constexpr Pair tones[] = {
    {0xF6F2EA, 0x1F1C19}, {0xF1EBDF, 0x191714}, {0x2A2723, 0xEEE8DC}, {0x6E675A, 0xB5AC9C},
    {0x94602A, 0xE2B47A}, {0xA9692E, 0xD6A15E}, {0xEED39A, 0xE9C27A}, {0xC8332A, 0xE35D4E},
};

} // namespace

QColor WidgetPalette::color(quint32 light, quint32 dark, bool darkScheme)
{
    const quint32 value = darkScheme ? dark : light;
    // 0x94602A splits into 0x94, 0x60 and 0x2A.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QColor WidgetPalette::tone(Tone tone, bool darkScheme)
{
    const Pair &pair = tones[tone];
    return color(pair.light, pair.dark, darkScheme);
}

QLinearGradient WidgetPalette::paper(bool darkScheme, qreal height)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, tone(PaperTop, darkScheme));
    gradient.setColorAt(1, tone(PaperBottom, darkScheme));
    return gradient;
}

} // namespace pellam
