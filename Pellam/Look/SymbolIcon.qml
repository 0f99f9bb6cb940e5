// One symbol of the interface, drawn as a tinted glyph of the symbol font.
import QtQuick
import Pellam.Look

Text {
    property string name
    property real size: 16

    text: Studio.glyph(name)
    font.family: Studio.symbolFamily
    font.pixelSize: Math.round(size)
    color: EnvironmentValues.palette.ink
    Accessible.ignored: true
}
