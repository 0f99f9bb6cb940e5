// A button of the window's toolbar strip: a symbol and a label on a backing of the page's paper, so that the scenery
// reaching up under the strip passes behind the label and never through it.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.ToolButton {
    id: control

    property string symbol
    readonly property var colors: EnvironmentValues.palette

    font: Studio.font("", 12.5 * Studio.textScale)
    contentItem: Row {
        spacing: 5
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: control.symbol
            size: 14 * Studio.textScale
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.colors.ink
        }
    }
    background: Rectangle {
        objectName: "backing"
        implicitWidth: 28
        implicitHeight: 28
        radius: 7
        color: control.down || control.hovered ? control.colors.slot : control.colors.canvasTop
        border.width: control.visualFocus ? 2 : 0
        border.color: control.colors.accent
    }
}
