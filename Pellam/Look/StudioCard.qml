// A card surface behind its content: a rounded fill with a soft shadow, and a hairline (or accent) border over it.
import QtQuick
import Qt5Compat.GraphicalEffects
import Pellam.Look

Item {
    id: root

    default property alias content: holder.data
    property real radius: 14
    property bool highlighted: false
    readonly property var look: Studio.card(highlighted, EnvironmentValues.dark)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: root.radius
        color: EnvironmentValues.palette.card
        layer.enabled: true
        layer.effect: DropShadow {
            horizontalOffset: 0
            verticalOffset: root.look.shadowY
            radius: root.look.shadowRadius
            samples: 2 * radius + 1
            color: root.look.shadow
            transparentBorder: true
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.look.borderWidth
        border.color: root.look.border
    }
}
