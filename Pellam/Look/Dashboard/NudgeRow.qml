// One suggestion of the home page: its symbol on a tinted disc, its two lines and its button, lit while hovered.
// Urgent suggestions are drawn in vermilion.
import QtQuick
import QtQuick.Layouts
import Pellam.Look

HoverRow {
    id: root

    property string symbol
    property string title
    property string detail
    // The button's title, shown as it comes.
    property string action
    property bool urgent: false
    readonly property var palette: EnvironmentValues.palette
    readonly property color tint: urgent ? palette.vermilion : palette.accent

    // The button was pressed.
    signal acted()

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight + 22

    RowLayout {
        id: line
        y: 11
        width: root.width
        spacing: 14

        Rectangle {
            objectName: "nudgeDisc"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter
            radius: 18
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.1)
            SymbolIcon {
                anchors.centerIn: parent
                name: root.symbol
                size: 14 * Studio.textScale
                color: root.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "nudgeTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: Math.round(13.5 * Studio.textScale)
                font.weight: Font.DemiBold
                color: root.palette.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "nudgeDetail"
                Layout.fillWidth: true
                text: root.detail
                font.pixelSize: Math.round(12 * Studio.textScale)
                color: root.urgent ? root.palette.vermilion : root.palette.muted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        RowButtonStyle {
            objectName: "nudgeAction"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Math.max(0, 12 - line.spacing)
            text: root.action
            lit: root.hovering
            onClicked: root.acted()
        }
    }
}
