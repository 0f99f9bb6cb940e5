// The small capsule button of dashboard rows: filled in ink when `lit`, plain on the card otherwise.
import QtQuick
import QtQuick.Controls.Basic
import Pellam.Look

Button {
    id: root

    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    property bool lit: false
    readonly property var palette: EnvironmentValues.palette

    implicitHeight: 28
    leftPadding: 13
    rightPadding: 13
    topPadding: 0
    bottomPadding: 0
    scale: down ? 0.95 : 1
    Behavior on scale { enabled: !root.still; SpringMotion { spring: Studio.springs.snap } }

    contentItem: Text {
        text: root.text
        font.pixelSize: Math.round(12 * Studio.textScale)
        font.weight: Font.DemiBold
        color: root.lit ? root.palette.onInk : root.palette.ink
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        Behavior on color { enabled: !root.still; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    background: Rectangle {
        objectName: "rowButtonFill"
        radius: height / 2
        color: root.lit ? root.palette.ink : root.palette.card
        border.width: 1
        border.color: root.lit ? "transparent" : root.palette.cardBorder
        Behavior on color { enabled: !root.still; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
}
