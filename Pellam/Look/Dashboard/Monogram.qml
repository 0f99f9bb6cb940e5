// A name's first character on a round tint, the same colours for every name.
import QtQuick
import Pellam.Look

Rectangle {
    id: root

    property string name
    property real size: 32
    // The first code point, so an emoji made of two code units stays whole.
    readonly property string letter: name.length > 0 ? String.fromCodePoint(name.codePointAt(0)).toUpperCase() : "·"


    width: size
    height: size
    radius: size / 2
    color: EnvironmentValues.palette.glow
    Accessible.ignored: true

    Text {
        objectName: "monogramLetter"
        anchors.centerIn: parent
        text: root.letter
        font.pixelSize: Math.round(Math.max(1, root.size * 0.44))
        font.weight: Font.DemiBold
        color: EnvironmentValues.palette.serif
    }
}
