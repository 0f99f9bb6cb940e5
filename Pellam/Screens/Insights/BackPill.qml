// The way back from a card's page to the insights: a chevron and a title, Ctrl+[ or Alt+Left from the keyboard.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.AbstractButton {
    id: root

    property string title
    property string help
    readonly property var colors: EnvironmentValues.palette

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    focusPolicy: Qt.NoFocus
    Accessible.name: Studio.localized(title)
    Controls.ToolTip.visible: hovered && help.length > 0
    Controls.ToolTip.text: help

    Shortcut {
        sequences: ["Ctrl+[", "Alt+Left"]
        onActivated: root.clicked()
    }

    Row {
        id: row
        spacing: 5
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.left"
            size: 10 * Studio.textScale
            font.bold: true
            color: root.colors.serif
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Studio.localized(root.title)
            textFormat: Text.PlainText
            font.pixelSize: Math.round(12 * Studio.textScale)
            font.weight: Font.Medium
            color: root.colors.serif
        }
    }
}
