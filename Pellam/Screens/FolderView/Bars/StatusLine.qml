// The status row of a folder page's head: a dot that pulses while work goes on, then one line of plain text whose
// new wording rolls in from below, or changes in place when numbers are quiet.
import QtQuick
import Pellam.Look

Row {
    id: root

    property string text
    property bool working: false
    property bool quiet: EnvironmentValues.quietNumbers
    readonly property var palette: EnvironmentValues.palette
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    // The first text is there on arrival; only later ones roll in.
    property bool arrived: false

    spacing: 7
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Component.onCompleted: arrived = true
    onTextChanged: {
        if (arrived && !quiet && !still)
            rolling.restart();
    }

    Rectangle {
        id: dot
        objectName: "statusDot"
        anchors.verticalCenter: parent.verticalCenter
        width: 6 * Studio.textScale
        height: width
        radius: width / 2
        color: root.working ? root.palette.accent : root.palette.done
        Accessible.ignored: true

        SequentialAnimation on opacity {
            id: pulse
            running: root.working && !root.still
            loops: Animation.Infinite
            onRunningChanged: if (!running) dot.opacity = 1
            NumberAnimation { to: 0.3; duration: 700; easing.type: Easing.InOutSine }
            NumberAnimation { to: 1; duration: 700; easing.type: Easing.InOutSine }
        }
    }
    Text {
        id: line
        objectName: "statusText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font: Studio.font("HiraginoSans-W5", 13.5 * Studio.textScale)
        color: root.palette.muted
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.ignored: true

        transform: Translate { id: shift }
        ParallelAnimation {
            id: rolling
            SpringMotion { target: shift; property: "y"; from: 5; to: 0; spring: Studio.springs.snap }
            SpringMotion { target: line; property: "opacity"; from: 0.2; to: 1; spring: Studio.springs.snap }
        }
    }
}
