// One way to sort: a card with its symbol, title and detail, chosen or not; a click anywhere picks it.
import QtQuick
import Pellam.Look

StudioCard {
    id: root

    property string title
    property string detail
    property string symbol
    property bool chosen
    readonly property var colors: EnvironmentValues.palette

    signal picked

    radius: 16
    highlighted: chosen
    implicitHeight: Math.max(150, content.implicitHeight + 32)

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10
        Item {
            width: parent.width
            height: Math.max(symbolIcon.implicitHeight, tick.implicitHeight)
            SymbolIcon {
                id: symbolIcon
                name: root.symbol
                size: 18 * Studio.textScale
                color: root.colors.accentText
            }
            SymbolIcon {
                id: tick
                objectName: "tick"
                anchors.right: parent.right
                name: root.chosen ? "checkmark.circle.fill" : "circle"
                size: 18 * Studio.textScale
                color: root.chosen ? root.colors.accent : root.colors.muted
                opacity: root.chosen ? 1 : 0.5
                Behavior on opacity { SpringMotion { spring: Studio.springs.snap } }
            }
        }
        Text {
            objectName: "sortTitle"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font: Studio.font("HiraginoSans-W6", 15 * Studio.textScale)
            color: root.colors.ink
        }
        Text {
            width: parent.width
            text: root.detail
            wrapMode: Text.Wrap
            font: Studio.font("", 12.5 * Studio.textScale)
            color: root.colors.muted
        }
    }
    MouseArea {
        objectName: "sortButton"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.picked()
    }
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.title
    Accessible.checked: root.chosen
}
