// A rounded bar standing in for text still being made, with a light band running across it unless motion is off.
import QtQuick
import Pellam.Look

Rectangle {
    id: root

    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    implicitHeight: 11
    radius: Math.min(height / 2, 8)
    color: EnvironmentValues.palette.slot
    clip: true
    Accessible.ignored: true

    Rectangle {
        id: sweep
        objectName: "placeholderSweep"
        visible: !root.still
        width: root.width * 0.6
        height: root.height
        x: -root.width * 0.7
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.35) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
        NumberAnimation on x {
            running: !root.still && root.visible
            loops: Animation.Infinite
            from: -root.width * 0.7
            to: root.width * 1.2
            duration: 1600
            easing.type: Easing.InOutQuad
        }
    }
}
