// The seventeen colours of the look, each a pair: one value for the light appearance and one for the dark.
#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <span>

namespace pellam {

// A colour that resolves anew for the appearance it is drawn in. Only the low 24 bits of each value count
// (0xRRGGBB, sRGB); `opacity` applies to both.
struct ColorPair
{
    quint32 light = 0;
    quint32 dark = 0;
    double opacity = 1.0;

    QColor resolved(bool darkAppearance) const;
};

struct PaletteColor
{
    const char *name; // the name screens use: "ink", "accent", …
    ColorPair pair;
};

namespace Palette {

// Every colour in one fixed order. Immutable; any thread.
std::span<const PaletteColor> colors();
// The colour named `name`, or an invalid colour for an unknown name.
QColor color(QStringView name, bool darkAppearance);
// Name → colour for one appearance, built once per appearance; what QML reads. Main thread.
const QVariantMap &resolved(bool darkAppearance);

} // namespace Palette

} // namespace pellam
