// One command to paste into a terminal: what it does, the line itself (selectable), and a button that copies it and
// then reads "Copied" for as long as the row lives.
import QtQuick
import Pellam.Look

Column {
    id: row

    property string title
    property string command
    property bool copied: false
    signal copy()
    readonly property var colors: EnvironmentValues.palette

    width: parent ? parent.width : 600
    spacing: 6

    Text {
        text: row.title
        textFormat: Text.PlainText
        font.pixelSize: Math.round(13 * Studio.textScale)
        color: row.colors.ink
    }
    Item {
        width: parent.width
        height: Math.max(line.height, button.height)
        Rectangle {
            id: line
            width: parent.width - button.width - 10
            height: shown.implicitHeight + 10
            anchors.verticalCenter: parent.verticalCenter
            radius: 6
            color: Qt.alpha(row.colors.ink, 0.05)
            TextEdit {
                id: shown
                objectName: "command"
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                text: row.command
                font.family: "monospace"
                font.pixelSize: Math.round(11.5 * Studio.textScale)
                color: row.colors.ink
            }
        }
        PillButton {
            id: button
            objectName: "copy"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: row.copied ? Studio.localized("Copied") : Studio.localized("Copy")
            onClicked: {
                row.copy();
                row.copied = true;
            }
        }
    }
}
