// One appearance to choose: its miniature window, framed in the accent when chosen, over its name. "Match System"
// shows both: light, then dark beyond a slanted line from 62 % of the top edge to 38 % of the bottom one.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.AbstractButton {
    id: tile

    // "system", "light" or "dark".
    property string appearance
    property string name
    property bool selected
    readonly property var colors: EnvironmentValues.palette
    // The slant of the dividing line from the vertical, in degrees.
    readonly property real slant: Math.atan2(0.24 * face.width, face.height) * 180 / Math.PI

    implicitWidth: 118
    implicitHeight: face.height + 8 + label.implicitHeight
    Accessible.role: Accessible.RadioButton
    Accessible.name: Studio.localized("%1 appearance").arg(tile.name)
    Accessible.checked: selected

    contentItem: Item {}
    background: Item {
        SoftShadow {
            anchors.fill: face
            source: face
            radius: 6
            verticalOffset: 2
            color: tile.colors.shadow
        }
        Item {
            id: face
            width: 118
            height: 76
            clip: true

            MiniWindow {
                anchors.fill: parent
                dark: tile.appearance === "dark"
            }
            // A clip turned along the line, its corner on the line one tile-height above the top, so that its
            // edges lie outside the tile; the dark window inside is turned back into place.
            Item {
                id: darkHalf
                objectName: "darkHalf"
                readonly property real cornerX: 0.86 * face.width
                visible: tile.appearance === "system"
                x: cornerX
                y: -face.height
                width: 2 * face.width
                height: 4 * face.height
                clip: true
                transformOrigin: Item.TopLeft
                rotation: tile.slant
                MiniWindow {
                    width: face.width
                    height: face.height
                    dark: true
                    transform: [
                        Translate { x: -darkHalf.cornerX; y: face.height },
                        Rotation { angle: -tile.slant }
                    ]
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: tile.selected ? 2.5 : 1
                border.color: tile.selected ? tile.colors.accent : tile.colors.cardBorder
            }
        }
        Text {
            id: label
            anchors.horizontalCenter: face.horizontalCenter
            y: face.height + 8
            text: tile.name
            textFormat: Text.PlainText
            font.pixelSize: Math.round(12 * Studio.textScale)
            font.weight: tile.selected ? Font.DemiBold : Font.Normal
            color: tile.selected ? tile.colors.ink : tile.colors.muted
        }
    }
}
