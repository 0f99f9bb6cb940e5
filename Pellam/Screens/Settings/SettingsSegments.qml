// The switcher of a tab's panes: one segment per pane in order, the shown pane selected, sized to its segments.
import QtQuick
import Pellam.Look

Rectangle {
    id: root

    // The tab's segments: title and pane each; never empty.
    required property var parts
    // The pane shown.
    required property string shown
    signal chosen(string pane)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight
    radius: 7
    color: EnvironmentValues.palette.slot
    border.width: 1
    border.color: EnvironmentValues.palette.cardBorder
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Part"

    Row {
        id: row
        x: 2
        y: 2
        Repeater {
            model: root.parts
            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.pane === root.shown
                objectName: "segment-" + modelData.pane
                width: title.implicitWidth + 28
                height: root.height - 4
                radius: 5
                color: selected ? EnvironmentValues.palette.card : "transparent"
                border.width: selected ? 1 : 0
                border.color: EnvironmentValues.palette.cardBorder
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: selected

                Text {
                    id: title
                    anchors.centerIn: parent
                    text: segment.modelData.title
                    textFormat: Text.PlainText
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: segment.selected ? EnvironmentValues.palette.ink : EnvironmentValues.palette.muted
                }
                TapHandler {
                    onTapped: root.chosen(segment.modelData.pane)
                }
            }
        }
    }
}
