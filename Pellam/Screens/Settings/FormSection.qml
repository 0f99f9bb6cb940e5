// One section of a settings pane: an optional small-capitals header, its rows on a card, an optional footer line.
// A disabled section dims every row in it; the rows keep showing their stored values.
import QtQuick
import Pellam.Look

Column {
    id: section

    property string header
    property string footer
    default property alias rows: body.data
    readonly property var colors: EnvironmentValues.palette

    width: parent ? parent.width : 600
    spacing: 6

    CapsLabel {
        x: 4
        visible: section.header !== ""
        label: section.header
    }
    Rectangle {
        width: section.width
        height: body.implicitHeight + 8
        radius: 10
        color: section.colors.card
        border.width: 1
        border.color: section.colors.cardBorder

        Column {
            id: body
            y: 4
            width: parent.width
        }
    }
    Text {
        objectName: "footer"
        x: 4
        width: section.width - 8
        visible: section.footer !== ""
        text: section.footer
        wrapMode: Text.WordWrap
        font: Studio.font("", 11.5 * Studio.textScale)
        color: section.colors.muted
    }
}
