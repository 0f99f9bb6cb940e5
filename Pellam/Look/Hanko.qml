// The red seal with one or two characters; with `stamps` it drops onto the page once when it comes on screen.
import QtQuick
import Pellam.Look

Item {
    id: root

    property string text
    property real size: 24
    property bool stamps: false
    property bool pressed: false
    readonly property bool still: !stamps || Studio.reduceMotion || EnvironmentValues.animationsOff
    readonly property var look: Studio.seal(text, size, still || pressed, EnvironmentValues.dark)

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: look.accessibleName

    Item {
        anchors.fill: parent
        rotation: root.look.rotation
        scale: root.look.scale
        opacity: root.look.opacity
        Behavior on rotation { enabled: !root.still; SpringMotion { spring: Studio.springs.bounce } }
        Behavior on scale { enabled: !root.still; SpringMotion { spring: Studio.springs.bounce } }
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.bounce } }

        Rectangle {
            anchors.fill: parent
            radius: root.look.radius
            color: root.look.color
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: root.look.inset
            radius: root.look.innerRadius
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.55)
            border.width: root.look.borderWidth
        }
        Text {
            anchors.centerIn: parent
            text: root.text
            color: "white"
            font: Studio.font("HiraMinProN-W6", root.look.fontSize)
        }
    }
    Component.onCompleted: if (!still) pressed = true
}
