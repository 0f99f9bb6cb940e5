// A count in the locale's digits (or a text made of it, "999+"): a new text rolls in from below while the old one
// leaves upwards, or changes in place when quiet or when nothing may move.
import QtQuick
import Pellam.Look

Item {
    id: root

    property int value
    property bool quiet: EnvironmentValues.quietNumbers
    // Nothing may move: a roll under way lands at once, so that a picture taken now shows the final number.
    readonly property bool still: quiet || EnvironmentValues.animationsOff || Studio.reduceMotion
    property font font: Studio.font("HiraginoSans-W6", 15 * Studio.textScale)
    property color color: EnvironmentValues.palette.ink
    // What shows for `value`; callers with a capped or worded count give their own.
    property string text: Studio.number(value)
    readonly property string shownText: text
    // The text shown before the last change, the one that leaves.
    property string leaving
    Component.onCompleted: leaving = text

    implicitWidth: Math.max(incoming.implicitWidth, outgoing.opacity > 0 ? outgoing.implicitWidth : 0)
    implicitHeight: incoming.implicitHeight

    onTextChanged: {
        const previous = leaving;
        leaving = text;
        if (still || previous === text)
            return;
        outgoing.text = previous;
        rolling.restart();
    }

    onStillChanged: {
        if (still)
            rolling.complete();
    }

    Text {
        id: outgoing
        anchors.horizontalCenter: parent.horizontalCenter
        font: root.font
        color: root.color
        opacity: 0
    }
    Text {
        id: incoming
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.shownText
        font: root.font
        color: root.color
    }
    ParallelAnimation {
        id: rolling
        SpringMotion { target: incoming; property: "y"; from: 6; to: 0; spring: Studio.springs.snap }
        SpringMotion { target: incoming; property: "opacity"; from: 0; to: 1; spring: Studio.springs.snap }
        SpringMotion { target: outgoing; property: "y"; from: 0; to: -6; spring: Studio.springs.snap }
        SpringMotion { target: outgoing; property: "opacity"; from: 1; to: 0; spring: Studio.springs.snap }
    }
}
