// The working island's ears: a spinner with the blossom on one side of the notch, the count on the other.
import QtQuick
import QtQuick.Shapes
import Pellam.Look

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

        Shape {
            id: arc
            anchors.centerIn: parent
            width: 22
            height: 22
            ShapePath {
                strokeColor: Qt.alpha(root.palette.accent, 0.18)
                strokeWidth: 1.4
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc { centerX: 11; centerY: 11; radiusX: 10.3; radiusY: 10.3; startAngle: 0; sweepAngle: 360 }
            }
            ShapePath {
                strokeColor: Qt.alpha(root.palette.accent, 0.9)
                strokeWidth: 1.4
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc { centerX: 11; centerY: 11; radiusX: 10.3; radiusY: 10.3; startAngle: -90; sweepAngle: 108 }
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
