// The large figure of a dashboard card: a caption, the figure and, when there is a comparison, its change pill.
import QtQuick
import Pellam.Look

Column {
    id: root

    property string label
    property string value
    // { text, direction, upIsGood } or null for no pill; upIsGood may be null (neither good nor bad).
    property var change: null
    readonly property var palette: EnvironmentValues.palette
    readonly property bool rising: change !== null && change.direction > 0
    readonly property bool level: change === null || change.direction === 0
    readonly property color tone: {
        if (level || change.upIsGood === null || change.upIsGood === undefined)
            return palette.muted
        return rising === change.upIsGood ? palette.done : palette.vermilion
    }
    readonly property string symbol: level ? "equal" : rising ? "arrow.up.right" : "arrow.down.right"

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: Studio.localized(label) + " " + value + (change !== null ? " " + change.text : "")

    CapsLabel {
        label: root.label
        tint: root.palette.muted
    }
    Text {
        objectName: "heroValue"
        width: root.width > 0 ? root.width : implicitWidth
        text: root.value
        font.pixelSize: 58
        font.letterSpacing: -1.8
        font.weight: Font.DemiBold
        color: root.palette.ink
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 29
    }
    Rectangle {
        objectName: "changePill"
        visible: root.change !== null
        width: pillRow.implicitWidth + 18
        height: pillRow.implicitHeight + 8
        radius: height / 2
        color: Qt.alpha(root.tone, 0.1)
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            SymbolIcon {
                objectName: "changeSymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 10.5 * Studio.textScale
                font.bold: true
                color: root.tone
            }
            Text {
                objectName: "changeText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.change !== null ? root.change.text : ""
                font.pixelSize: Math.round(12.5 * Studio.textScale)
                font.weight: Font.Medium
                color: root.tone
            }
        }
    }
}
