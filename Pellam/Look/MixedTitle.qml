// A title in two voices: plain words in the heavy serif, the accent word in the light serif, inked in on arrival.
// With `templateText` set ("Import from %@"), the plain words come from the template and `accent` is data.
import QtQuick
import Pellam.Look

InkReveal {
    id: root

    property string before
    property string accent
    property string after
    property real size: 28
    property bool localizesAccent: true
    property bool translated: false
    property string templateText
    readonly property var shown: templateText.length > 0 ? Studio.titleAround(templateText, accent)
                                                         : Studio.title(before, accent, after, localizesAccent,
                                                                        translated)
    readonly property var palette: EnvironmentValues.palette

    Row {
        id: line
        objectName: "titleLine"
        // One line that may shrink to 0.6 of its size to fit the width it is given.
        scale: root.width > 0 ? Math.max(0.6, Math.min(1, root.width / implicitWidth)) : 1
        transformOrigin: Item.Left
        Text {
            text: root.shown.before
            font: Studio.font("HiraMinProN-W6", root.size, -0.3)
            color: root.palette.ink
        }
        Text {
            text: root.shown.accent
            font: Studio.font("HiraMinProN-W3", root.size * 1.04, -0.3)
            color: root.palette.serif
        }
        Text {
            text: root.shown.after
            font: Studio.font("HiraMinProN-W6", root.size, -0.3)
            color: root.palette.ink
        }
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: shown.before + shown.accent + shown.after
}
