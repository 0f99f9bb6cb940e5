// The lesson over the main window: nothing while no lesson runs; the first and last steps' cards in the middle over a
// dimmed window, every other step's card at the bottom with the window usable around it. Each step gets a card of its
// own, which comes in as the one before it goes.
import QtQuick
import Pellam.Look
import Pellam.Screens.Lesson

Item {
    id: root

    required property TourOverlayModel overlay
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    property Item current: null

    function showStep() {
        if (root.current)
            root.current.leave();
        root.current = root.overlay.step === "" ? null
                     : frame.createObject(root, { step: root.overlay.step, centred: root.overlay.centred });
    }

    Component.onCompleted: {
        root.overlay.appeared();
        root.showStep();
    }
    Connections {
        target: root.overlay
        function onStepChanged() { root.showStep(); }
    }

    Rectangle {
        objectName: "tourBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.18)
        visible: opacity > 0
        opacity: root.overlay.centred ? 1 : 0
        Behavior on opacity {
            enabled: !root.still
            SpringMotion { spring: Studio.springs.settle }
        }
        // The window beneath waits for the card's answer.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Component {
        id: frame
        TourCardFrame {
            id: framed
            property string step
            // 0 out of sight, 1 in place.
            property real shown: 0
            property bool leaving: false

            function leave() {
                leaving = true;
                framed.card = framed.card; // keeps what it said while it goes
                shown = 0;
            }

            objectName: leaving ? "tourCardLeaving" : "tourCard"
            overlay: root.overlay
            card: root.overlay.card
            x: (root.width - width) / 2
            y: centred ? (root.height - height) / 2 : root.height - height - 20 + (1 - shown) * (height + 20)
            z: leaving ? 0 : 1
            opacity: shown
            scale: centred ? 0.96 + 0.04 * shown : 1
            enabled: !leaving
            Component.onCompleted: shown = 1
            Behavior on shown {
                enabled: !root.still
                SpringMotion {
                    spring: Studio.springs.settle
                    onRunningChanged: if (!running && framed.leaving) framed.destroy()
                }
            }
            onShownChanged: if (root.still && leaving && shown === 0) framed.destroy()
        }
    }
}
