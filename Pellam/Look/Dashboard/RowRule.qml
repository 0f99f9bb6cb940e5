// The hairline between two rows of a card, starting `inset` points from the leading edge.
import QtQuick
import Pellam.Look

Item {
    property real inset: 0

    implicitHeight: 1
    Rectangle {
        x: parent.inset
        width: Math.max(0, parent.width - parent.inset)
        height: 1
        color: EnvironmentValues.palette.cardBorder
    }
}
