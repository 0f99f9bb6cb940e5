// A card surface behind its content: a rounded fill with a soft shadow, and a hairline (or accent) border over it.
// The fill and border draw themselves; the shadow only adds to them.
import QtQuick
import Pellam.Look

Item {
    id: root

    default property alias content: holder.data
    property real radius: 14
    property bool highlighted: false
    readonly property var look: Studio.card(highlighted, EnvironmentValues.dark, shadow.drawn)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    SoftShadow {
        id: shadow
        anchors.fill: surface
        source: surface
        verticalOffset: root.look.shadowY
        radius: root.look.shadowRadius
        color: root.look.shadow
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: root.radius
        color: EnvironmentValues.palette.card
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
