// Lets its content appear as if ink spread across it from left to right when it comes on screen; shows it at once
// under reduce motion or with animations off, and where the renderer draws no effects (the software renderer), whose
// blank mask would otherwise hide the content for good.
import QtQuick
import Qt5Compat.GraphicalEffects
import Pellam.Look

Item {
    id: root

    default property alias content: holder.data
    property real reach: -0.2
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    readonly property bool inking: !still && GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        visible: !root.inking
    }
    LinearGradient {
        id: mask
        anchors.fill: parent
        visible: false
        start: Qt.point(0, 0)
        end: Qt.point(width, 0)
        gradient: Gradient {
            GradientStop { position: root.reach; color: "black" }
            GradientStop { position: root.reach + 0.18; color: "transparent" }
        }
    }
    OpacityMask {
        anchors.fill: parent
        visible: root.inking
        source: holder
        maskSource: mask
    }
    NumberAnimation {
        id: spreading
        target: root
        property: "reach"
        from: -0.2
        to: 1.05
        duration: 750
        easing.type: Easing.OutQuad
    }
    Component.onCompleted: if (inking) spreading.start()
}
