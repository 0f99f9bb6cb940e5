// The small on/off switch of the sidebar and the tray: an accent track when on, the muted ink when off, so that
// track and knob stand out at least 3:1 from what lies around them in both looks; the knob moves with the snap spring.
import QtQuick
import QtQuick.Templates as T
import Pellam.Look

T.Switch {
    id: control

    readonly property var colors: EnvironmentValues.palette

    indicator: Rectangle {
        objectName: "autoSortTrack"
        anchors.fill: parent
        radius: height / 2
        color: control.checked ? control.colors.accent : control.colors.muted
        Rectangle {
            objectName: "autoSortKnob"
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: control.colors.card
            Behavior on x {
                enabled: !EnvironmentValues.animationsOff && !Studio.reduceMotion
                SpringMotion { spring: Studio.springs.snap }
            }
        }
    }
}
