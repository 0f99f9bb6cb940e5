// The palette table and its resolution per appearance.
#include "Look/Palette.h"

#include <array>

namespace pellam {
namespace {

// The count in the type has to follow the rows: one row too many does not compile, one too few
// leaves an entry with a null name. Names must differ, since color() takes the first row of a name
// while build() would keep the last.
constexpr std::array<PaletteColor, 17> table{{
    {"canvasTop", {0xF6F2EA, 0x1C1A17}},
    {"canvasBottom", {0xF1EBDF, 0x191714}},
    {"glow", {0xEFE2CC, 0x2B261E}},
    {"ink", {0x2A2723, 0xEEE8DC}},
    {"serif", {0x94602A, 0xE2B47A}},
    {"accent", {0xA9692E, 0xD6A15E}},
    {"accentText", {0x8E561F, 0xD6A15E}},
    {"petalTip", {0xEED39A, 0xE9C27A}},
    {"petalBase", {0xB27A2C, 0x8A5A22}},
    {"muted", {0x6E675A, 0xB5AC9C}},
    {"card", {0xFBF9F4, 0x26231F}},
    {"onInk", {0xFBF9F4, 0x1C1A17}},
    {"cardBorder", {0xE4DCCB, 0x393530}},
    {"shadow", {0x3A2A16, 0x000000, 0.07}},
    {"done", {0x186A45, 0x6BCF95}},
    {"vermilion", {0xC8332A, 0xE35D4E}},
    {"slot", {0xEDE6D7, 0x2D2924}},
}};

QVariantMap build(bool darkAppearance)
{
    QVariantMap map;
    for (const PaletteColor &entry : table)
        map.insert(QString::fromLatin1(entry.name), entry.pair.resolved(darkAppearance));
    return map;
}

} // namespace

QColor ColorPair::resolved(bool darkAppearance) const
{
    // The bytes are taken from the top down: 0xA9692E gives red 169, green 105 and blue 46. Bits
    // above the low 24 are masked away, so opacity comes only from the pair's own field.
    const quint32 value = darkAppearance ? dark : light;
    QColor color = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    color.setAlphaF(float(opacity));
    return color;
}

namespace Palette {

std::span<const PaletteColor> colors()
{
    return table;
}

QColor color(QStringView name, bool darkAppearance)
{
    for (const PaletteColor &entry : table) {
        if (name == QLatin1StringView(entry.name))
            return entry.pair.resolved(darkAppearance);
    }
    return {};
}

const QVariantMap &resolved(bool darkAppearance)
{
    // The first call builds both maps, whichever is asked for, and the references stay valid until
    // the process ends.
    static const QVariantMap light = build(false);
    static const QVariantMap dark = build(true);
    return darkAppearance ? dark : light;
}

} // namespace Palette

} // namespace pellam
