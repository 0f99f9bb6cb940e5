// The working island's ears: a spinner with the blossom on one side of the notch, the count on the other.
import QtQuick
import Pellam.Look
import Pellam.Screens.Island

Row {
    id: root

    property int count
    property real notchWidth
    property real earHeight
    readonly property var palette: Studio.palette(true)
    readonly property bool still: Studio.reduceMotion

    height: earHeight
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: Studio.localized("Sorting %1 files").arg(count)

    Item {
        width: 38
        height: root.earHeight
        Accessible.ignored: true

        // The ring, and the first 30 % of it drawn strong and turning.
        Canvas {
            id: arc
            anchors.centerIn: parent
            width: 22
            height: 22
            onPaint: {
                const context = getContext("2d");
                context.reset();
                context.lineWidth = 1.4;
                context.strokeStyle = Qt.alpha(root.palette.accent, 0.18);
                context.beginPath();
                context.arc(11, 11, 10.3, 0, 2 * Math.PI);
                context.stroke();
                context.lineCap = "round";
                context.strokeStyle = Qt.alpha(root.palette.accent, 0.9);
                context.beginPath();
                context.arc(11, 11, 10.3, 0, 0.6 * Math.PI);
                context.stroke();
            }
            RotationAnimation on rotation {
                running: !root.still
                from: 0
                to: 360
                duration: 1400
                loops: Animation.Infinite
            }
        }
        Bloom {
            anchors.centerIn: parent
            width: 15
            height: 15
            size: 15
            open: true
            SequentialAnimation on scale {
                running: !root.still
                loops: Animation.Infinite
                NumberAnimation { from: 0.88; to: 1.06; duration: 900; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 1.06; to: 0.88; duration: 900; easing.type: Easing.InOutQuad }
            }
        }
    }
    Item {
        width: root.notchWidth
        height: root.earHeight
    }
    Item {
        width: 38
        height: root.earHeight
        Accessible.ignored: true

        RollingNumber {
            objectName: "count"
            anchors.centerIn: parent
            value: root.count
            color: root.palette.accentText
            font: {
                const f = Studio.font("", 12.5 * Studio.textScale);
                f.weight = Font.DemiBold;
                return f;
            }
        }
    }
}
