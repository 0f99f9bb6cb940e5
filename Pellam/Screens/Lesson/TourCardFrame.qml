// The lesson card on its surface: the content padded, a fixed width, a rounded paper fill with a soft shadow and a
// hairline border.
import QtQuick
import Pellam.Look
import Pellam.Screens.Lesson

Item {
    id: root

    required property TourOverlayModel overlay
    required property var card
    // The first and last steps' larger card.
    property bool centred: false
    readonly property real padding: centred ? 24 : 18
    readonly property var colors: EnvironmentValues.palette

    width: centred ? 540 : 440
    height: content.implicitHeight + 2 * padding

    SoftShadow {
        anchors.fill: surface
        source: surface
        verticalOffset: 12
        radius: 30
        color: Qt.rgba(0, 0, 0, 0.2)
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 22
        color: root.colors.canvasTop
        border.width: 1
        border.color: root.colors.cardBorder
    }
    // Clicks on the card stay on it.
    MouseArea {
        anchors.fill: parent
    }
    TourCard {
        id: content
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        overlay: root.overlay
        card: root.card
    }
}
