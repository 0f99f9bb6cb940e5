// One section of a settings pane: an optional header (translated here), its rows on a card, an optional footer line.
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

    Text {
        objectName: "header"
        x: 4
        width: section.width - 8
        visible: section.header !== ""
        text: Studio.localized(section.header)
        elide: Text.ElideRight
        font.family: Studio.font("", 12.5).family
        font.pointSize: Studio.font("", 12.5 * Studio.textScale).pointSize
        font.weight: Font.DemiBold
        color: section.colors.muted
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
