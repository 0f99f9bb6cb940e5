// A card that says what is being prepared, with a spinner and bars in the shape of what will come.
import QtQuick
import Pellam.Look

StudioCard {
    id: root

    property string saying
    property bool figure: false
    property int lines: 0
    readonly property var widths: [-1, 280, 220]

    radius: 16
    implicitWidth: stack.implicitWidth + 48
    implicitHeight: stack.implicitHeight + 48
    Accessible.role: Accessible.StaticText
    Accessible.name: Studio.localized(saying)

    Column {
        id: stack
        x: 24
        y: 24
        width: root.width - 48
        spacing: 14
        Row {
            spacing: 8
            DottedRing {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                dots: 8
                spinning: true
                color: EnvironmentValues.palette.muted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Studio.localized(root.saying)
                font.pixelSize: Math.round(12.5 * Studio.textScale)
                color: EnvironmentValues.palette.muted
            }
        }
        Item {
            visible: root.figure
            width: 190
            height: 46
            PlaceholderBar {
                objectName: "figureBar"
                y: 4
                width: 190
                height: 38
            }
        }
        Repeater {
            model: root.lines
            delegate: PlaceholderBar {
                required property int index
                objectName: "lineBar"
                readonly property real fixed: root.widths[index % 3]
                width: fixed < 0 ? stack.width : Math.min(fixed, stack.width)
                height: 11
            }
        }
    }
}
