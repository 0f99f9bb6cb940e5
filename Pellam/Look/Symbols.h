// The symbols of the interface: names of the symbol vocabulary, drawn as glyphs of the Material Icons font.
#pragma once

#include "Records/FileCategory.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace pellam {

namespace Symbols {

// The font family that holds the glyphs.
inline constexpr const char *fontFamily = "Material Icons";

// The glyph (one code point) that draws the symbol `name` ("folder.fill", …), or an empty text for a name the table
// does not know. Immutable table; any thread.
QString glyph(QStringView name);

// The symbol drawn in `tint`, centred in a square image of `pixels` pixels; a null image for an unknown name.
// Main thread (fonts need the GUI application).
QImage image(QStringView name, int pixels, const QColor &tint);

} // namespace Symbols

// The symbol name of a kind of file. Pure; any thread.
QString symbol(FileCategory category);

} // namespace pellam
