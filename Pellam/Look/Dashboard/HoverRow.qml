// A row that lights a soft band behind itself while the pointer is over it; its content reads `hovering`.
import QtQuick
import Pellam.Look

Item {
    id: root

    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    default property alias content: holder.data
    readonly property alias hovering: hover.hovered

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        objectName: "hoverBand"
        anchors { fill: parent; leftMargin: -10; rightMargin: -10 }
        radius: 12
        color: EnvironmentValues.palette.slot
        opacity: root.hovering ? 0.7 : 0
        Behavior on opacity { enabled: !root.still; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    HoverHandler {
        id: hover
    }
}
