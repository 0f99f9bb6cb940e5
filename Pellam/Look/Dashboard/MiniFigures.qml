// A row of small figures sharing its width equally, a hairline between each two.
import QtQuick
import Pellam.Look

Item {
    id: root

    // [{ value, label }], in order.
    property var figures: []
    readonly property int count: figures.length
    readonly property real share: count > 0 ? Math.max(0, (width - (count - 1) * (2 * row.spacing + 1)) / count) : 0

    implicitHeight: row.implicitHeight
    Row {
        id: row
        spacing: 18
        Repeater {
            model: root.figures
            delegate: Row {
                required property var modelData
                required property int index
                spacing: 18
                Rectangle {
                    objectName: "figureDivider"
                    visible: index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 32
                    color: EnvironmentValues.palette.cardBorder
                }
                MiniFigure {
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.share
                    value: modelData.value
                    label: modelData.label
                }
            }
        }
    }
}
