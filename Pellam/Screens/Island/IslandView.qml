// The notch island: a black shape grown from the screen's top centre, hidden, working with a count, or open on one
// notice; the gold glow behind it while notices wait unseen; a spill of petals as a notice starts speaking.
import QtQuick
import Pellam.Look
import Pellam.Screens.Island

Item {
    id: root

    required property NotchIsland island
    readonly property var shape: island.shape
    readonly property real notchWidth: island.notchWidth
    readonly property real notchHeight: island.notchHeight
    readonly property real geometryTop: island.geometryTop
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    readonly property var snap: Studio.springs.snap
    property int spills: 0
    property bool pressed: false

    width: 760
    height: 230
    EnvironmentValues.appearance: "dark"

    Connections {
        target: root.island
        function onSpeakingChanged() {
            if (root.island.speaking)
                root.spills += 1;
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Item {
            id: body
            objectName: "island"
            width: 760
            height: root.notchHeight + root.geometryTop + 92
            transformOrigin: Item.Top
            scale: root.pressed ? 0.985 : root.island.hovering ? 1.022 : 1
            Behavior on scale { SpringMotion { spring: root.snap } }

            Item {
                id: glowFade
                readonly property bool shown: root.island.glowing && root.island.stageName === "hidden"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 760
                height: root.notchHeight + root.geometryTop + 40
                opacity: shown ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: glowFade.shown ? 600 : 300; easing.type: Easing.InOutQuad } }

                NotchGlowItem {
                    id: glow
                    objectName: "glow"
                    property real breath: 1
                    anchors.fill: parent
                    notchWidth: root.notchWidth
                    notchHeight: root.notchHeight
                    hasNotch: root.island.hasNotch
                    capsule: root.island.capsule
                    capsuleTop: root.geometryTop
                    // Breathing, or steady when nothing may move.
                    opacity: root.still ? 0.85 : breath
                    SequentialAnimation {
                        running: glowFade.shown && !root.still
                        loops: Animation.Infinite
                        NumberAnimation {
                            target: glow; property: "breath"
                            from: 0.35; to: 1; duration: 1900; easing.type: Easing.InOutQuad
                        }
                        NumberAnimation {
                            target: glow; property: "breath"
                            from: 1; to: 0.35; duration: 1900; easing.type: Easing.InOutQuad
                        }
                    }
                }
            }

            NotchShapeItem {
                id: outline
                objectName: "outline"
                anchors.fill: parent
                color: "black"
                shapeWidth: root.shape.width
                shapeHeight: root.shape.height
                bottomRadius: root.shape.bottomRadius
                shoulder: root.shape.shoulder
                shapeTop: root.shape.top
                capsule: root.shape.capsule
                Behavior on shapeWidth { NumberAnimation { duration: root.island.motionDuration; easing: root.island.motionEasing } }
                Behavior on shapeHeight { NumberAnimation { duration: root.island.motionDuration; easing: root.island.motionEasing } }
                Behavior on bottomRadius { NumberAnimation { duration: root.island.motionDuration; easing: root.island.motionEasing } }
                Behavior on shoulder { NumberAnimation { duration: root.island.motionDuration; easing: root.island.motionEasing } }
                Behavior on shapeTop { NumberAnimation { duration: root.island.motionDuration; easing: root.island.motionEasing } }
            }

            Loader {
                id: ears
                objectName: "ears"
                active: root.island.stageName === "working"
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.geometryTop
                sourceComponent: WorkingEars {
                    count: root.island.workingOn
                    notchWidth: root.notchWidth
                    earHeight: root.notchHeight
                }
            }

            MouseArea {
                id: touch
                objectName: "touch"
                anchors.fill: parent
                containmentMask: outline
                enabled: root.island.stageName === "open"
                property real startY: 0
                property bool dragged: false
                onPressed: (mouse) => { startY = mouse.y; dragged = false; root.pressed = true; }
                onPositionChanged: (mouse) => { if (Math.abs(mouse.y - startY) >= 10) dragged = true; }
                onReleased: (mouse) => {
                    root.pressed = false;
                    if (dragged && mouse.y - startY < -14)
                        root.island.dismiss();
                }
                onCanceled: root.pressed = false
                onClicked: if (!dragged) root.island.showInFinder()
            }

            // Inside the island's outline as it grows and shrinks.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                y: outline.capsule ? outline.shapeTop : 0
                width: Math.max(outline.shapeWidth - 2 * outline.shoulder, 0)
                height: Math.max(outline.shapeHeight, 0)
                clip: true

                Loader {
                    id: content
                    objectName: "content"
                    active: root.island.hasItem && root.island.tall
                    x: (parent.width - width) / 2
                    y: (root.island.hasNotch ? root.geometryTop + root.notchHeight - 3 : 6) - parent.y
                    width: 612
                    height: 92
                    sourceComponent: IslandContent {
                        island: root.island
                        width: 612
                        height: 92
                    }
                }
            }
        }

        PetalShower {
            objectName: "spill"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280
            height: root.height - body.height
            trigger: root.spills
            style: "spill"
            count: 9
        }
    }
}
