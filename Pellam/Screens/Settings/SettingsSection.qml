// One section of a settings form: a heading, its rows on a card, and a footer line under the card.
import QtQuick
import Pellam.Look

Column {
    id: section

    property string heading
    property string footer
    // The rows, top to bottom, each as wide as the card's inside.
    default property alias rows: rows.data
    property real padding: 12

    width: parent ? parent.width : 0
    spacing: 8

    Text {
        width: parent.width
        visible: section.heading !== ""
        text: section.heading
        wrapMode: Text.Wrap
        font.pixelSize: Math.round(13 * Studio.textScale)
        font.weight: Font.DemiBold
        color: EnvironmentValues.palette.ink
    }

    Rectangle {
        width: parent.width
        height: rows.implicitHeight + 2 * section.padding
        radius: 10
        color: EnvironmentValues.palette.card
        border.width: 1
        border.color: EnvironmentValues.palette.cardBorder

        Column {
            id: rows
            x: section.padding
            y: section.padding
            width: parent.width - 2 * section.padding
            spacing: 6
        }
    }

    Text {
        width: parent.width
        visible: section.footer !== ""
        text: section.footer
        wrapMode: Text.Wrap
        font.pixelSize: Math.round(12 * Studio.textScale)
        color: EnvironmentValues.palette.muted
    }
}
