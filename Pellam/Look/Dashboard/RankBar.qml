// A thin share bar: the filled part never shrinks below a dot, so a zero share still shows.
import QtQuick
import Pellam.Look

Item {
    id: root

    property real fraction: 0

    implicitHeight: 5
    height: 5
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: EnvironmentValues.palette.slot
    }
    Rectangle {
        objectName: "rankFill"
        height: parent.height
        width: Math.max(5, root.width * Math.min(1, Math.max(0, root.fraction)))
        radius: height / 2
        color: EnvironmentValues.palette.accent
    }
}
