// The lesson's ring around the element a step is about: the accent's outline, 6 points outside the element, its glow
// swelling and shrinking every 1.1 seconds while it is lit. Lay it inside the element; it fills the element, changes
// no layout and takes no clicks.
import QtQuick
import Pellam.Look

Item {
    id: root

    // Whether the element is the one the step shown is about; the screen's model decides.
    property bool lit: false
    // Less motion keeps the ring's fade but stops its pulse; the application's animations off stops both.
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    readonly property color accent: EnvironmentValues.palette.accent
    // The phase of the pulse: 0 the small glow, 1 the large one.
    property real glow

    anchors.fill: parent
    anchors.margins: -6
    z: 10
    enabled: false
    visible: opacity > 0
    opacity: lit ? 1 : 0
    Behavior on opacity {
        enabled: !EnvironmentValues.animationsOff
        SpringMotion {
            spring: Studio.springs.settle
        }
    }

    SoftShadow {
        anchors.fill: parent
        source: ring
        verticalOffset: 0
        radius: 3 + 9 * root.glow
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.15 + 0.45 * root.glow)
    }
    Rectangle {
        id: ring
        objectName: "tourRing"
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 2
        border.color: root.accent
    }

    SequentialAnimation on glow {
        id: pulse
        running: root.lit && !root.still && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1100; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 1100; easing.type: Easing.InOutSine }
        // Each showing starts from the small glow.
        onRunningChanged: if (!running) root.glow = 0
    }
}
