// Bills and renewals coming up: a dot, the title and the date line per item, the soon ones in vermilion.
import QtQuick
import QuilloryWidgetFace
import QtQuick.Layouts

Item {
    id: list

    // Maps with "title", "date" and maybe "amount", shown in the order given.
    property var items: []
    property string title
    property bool dark: false
    // Judged once, when the list is built.
    readonly property var rows: WidgetFaceText.rows(items, new Date())

    readonly property color muted: WidgetPalette.tone(WidgetPalette.Muted, dark)
    readonly property color vermilion: WidgetPalette.tone(WidgetPalette.Vermilion, dark)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        Text {
            text: WidgetFaceText.listTitle(list.title)
            font.pointSize: WidgetFaceText.pointSize(9)
            font.weight: Font.DemiBold
            font.letterSpacing: 1.4
            color: list.muted
        }
        Text {
            objectName: "emptyText"
            visible: list.rows.length === 0
            text: WidgetFaceText.emptyText()
            font.pointSize: WidgetFaceText.pointSize(11.5)
            color: list.muted
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Repeater {
            model: list.rows
            delegate: RowLayout {
                required property var modelData
                spacing: 8
                Layout.fillWidth: true

                Rectangle {
                    implicitWidth: 6
                    implicitHeight: 6
                    radius: 3
                    baselineOffset: height
                    color: modelData.soon ? list.vermilion : WidgetPalette.tone(WidgetPalette.Amber, list.dark)
                    Layout.alignment: Qt.AlignBaseline
                }
                ColumnLayout {
                    spacing: 1
                    baselineOffset: itemTitle.baselineOffset
                    Layout.alignment: Qt.AlignBaseline
                    Layout.fillWidth: true
                    Text {
                        id: itemTitle
                        text: modelData.title
                        font.pointSize: WidgetFaceText.pointSize(12.5)
                        font.weight: Font.Medium
                        color: WidgetPalette.tone(WidgetPalette.Ink, list.dark)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        text: modelData.line
                        font.pointSize: WidgetFaceText.pointSize(11)
                        color: modelData.soon ? list.vermilion : list.muted
                        Layout.fillWidth: true
                    }
                }
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
