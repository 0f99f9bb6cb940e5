// What the naming engine found in a file, one line per reason: the symbol of its kind beside its text, at most two
// lines, with the kind spelled out in a tooltip. `lines` comes from C++ (WhyLines), already cut to its limit.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Column {
    id: root

    property var lines: []
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale

    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    spacing: 3

    // By count, so that a list of as many lines keeps its items and only their texts change (a reused row of a long
    // list gets a new list of lines at every step).
    Repeater {
        model: root.lines.length

        Item {
            id: line

            required property int index
            readonly property var modelData: root.lines[index] ?? ({ symbol: "", text: "", help: "" })

            objectName: "whyLine"
            width: root.width
            implicitWidth: 15 + body.implicitWidth
            implicitHeight: body.implicitHeight
            height: body.height

            Text {
                // Sits on the first line's baseline of the text.
                anchors.baseline: body.baseline
                width: 11
                text: Studio.glyph(line.modelData.symbol)
                font.family: Studio.symbolFamily
                font.pointSize: 9 * root.textScale
                font.weight: Font.Medium
                color: root.colors.accentText
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
            Text {
                id: body
                x: 15
                width: root.width > 0 ? root.width - x : implicitWidth
                text: line.modelData.text
                font: root.face(10.5 * root.textScale, Font.Normal)
                color: root.colors.serif
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            HoverHandler {
                id: hover
            }
            Controls.ToolTip.visible: hover.hovered
            Controls.ToolTip.text: line.modelData.help
        }
    }
}
