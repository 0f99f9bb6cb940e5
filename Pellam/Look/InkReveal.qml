// Lets its content appear as if ink spread across it from left to right when it comes on screen; shows it at once
// under reduce motion or with animations off.
import QtQuick
import Qt5Compat.GraphicalEffects
import Pellam.Look

Item {
    id: root

    default property alias content: holder.data
    property real reach: -0.2
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        visible: false
    }
    LinearGradient {
        id: mask
        anchors.fill: parent
        visible: false
        start: Qt.point(0, 0)
        end: Qt.point(width, 0)
        gradient: Gradient {
            GradientStop { position: root.still ? 1 : root.reach; color: "black" }
            GradientStop { position: root.still ? 1.2 : root.reach + 0.18; color: "transparent" }
        }
    }
    OpacityMask {
        anchors.fill: parent
        source: holder
        maskSource: mask
    }
    NumberAnimation {
        id: inking
        target: root
        property: "reach"
        from: -0.2
        to: 1.05
        duration: 750
        easing.type: Easing.OutQuad
    }
    Component.onCompleted: if (!still) inking.start()
}
