// One offered folder: its name and loose-file count, ticked or not; a click anywhere on the card toggles it.
import QtQuick
import Pellam.Look

StudioCard {
    id: root

    property string name
    property string line
    property bool on
    readonly property var colors: EnvironmentValues.palette

    signal toggled

    radius: 16
    highlighted: on
    implicitHeight: Math.max(30, names.implicitHeight) + 20

    Row {
        x: 14
        y: 10
        width: root.width - 28
        spacing: 12
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            name: "folder.fill"
            size: 22 * Studio.textScale
            color: root.colors.accentText
        }
        Column {
            id: names
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - tick.width - 2 * 12
            spacing: 2
            Text {
                objectName: "folderName"
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Studio.font("HiraginoSans-W5", 14 * Studio.textScale)
                color: root.colors.ink
            }
            Text {
                objectName: "folderCountLine"
                width: parent.width
                text: root.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Studio.font("", 12 * Studio.textScale)
                color: root.colors.muted
            }
        }
        SymbolIcon {
            id: tick
            objectName: "tick"
            anchors.verticalCenter: parent.verticalCenter
            name: root.on ? "checkmark.circle.fill" : "circle"
            size: 20 * Studio.textScale
            color: root.on ? root.colors.accent : root.colors.muted
            opacity: root.on ? 1 : 0.5
            Behavior on opacity { SpringMotion { spring: Studio.springs.snap } }
        }
    }
    MouseArea {
        objectName: "folderButton"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled()
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.name
    Accessible.checked: root.on
}
