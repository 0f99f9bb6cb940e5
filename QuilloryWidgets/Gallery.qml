// The widget gallery: both widgets in each of their sizes, drawn from the sample summary, each with a button that
// puts it on the desktop.
import QtQuick
import QtQuick.Window
import QuilloryWidgetFace

Window {
    id: gallery

    required property QtObject host
    readonly property bool dark: host.dark
    readonly property color ink: WidgetPalette.tone(WidgetPalette.Ink, dark)
    readonly property color muted: WidgetPalette.tone(WidgetPalette.Muted, dark)
    // The height that shows every widget without scrolling.
    readonly property real fullHeight: content.implicitHeight + 48

    title: qsTr("Quillory Widgets")
    width: 820
    height: Math.min(fullHeight, Screen.desktopAvailableHeight - 48)
    minimumWidth: 420
    minimumHeight: 300
    color: WidgetPalette.tone(WidgetPalette.PaperBottom, dark)

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: gallery.fullHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 32
            y: 24
            width: parent.width - 64
            spacing: 28

            Repeater {
                model: gallery.host.gallery
                delegate: Column {
                    id: kindColumn
                    required property var modelData
                    objectName: "kind-" + modelData.code
                    width: content.width
                    spacing: 6

                    Text {
                        text: kindColumn.modelData.name
                        font.pointSize: WidgetFaceText.pointSize(20)
                        font.weight: Font.DemiBold
                        color: gallery.ink
                    }
                    Text {
                        text: kindColumn.modelData.description
                        font.pointSize: WidgetFaceText.pointSize(13)
                        color: gallery.muted
                        wrapMode: Text.WordWrap
                        width: parent.width
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                    Flow {
                        width: parent.width
                        spacing: 24

                        Repeater {
                            model: kindColumn.modelData.families
                            delegate: Column {
                                id: preview
                                required property var modelData
                                spacing: 10

                                EntryView {
                                    objectName: "preview-" + kindColumn.modelData.code + "-" + preview.modelData.code
                                    width: preview.modelData.width
                                    height: preview.modelData.height
                                    radius: 18
                                    border.color: Qt.rgba(gallery.muted.r, gallery.muted.g, gallery.muted.b, 0.35)
                                    border.width: 1
                                    kind: kindColumn.modelData.code
                                    face: preview.modelData.face
                                    dark: gallery.dark
                                }
                                Row {
                                    spacing: 12
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: preview.modelData.name
                                        font.pointSize: WidgetFaceText.pointSize(12)
                                        color: gallery.muted
                                    }
                                    Rectangle {
                                        id: addButton
                                        objectName: "add-" + kindColumn.modelData.code + "-" + preview.modelData.code
                                        width: addText.implicitWidth + 28
                                        height: addText.implicitHeight + 12
                                        radius: height / 2
                                        color: addArea.pressed ? Qt.darker(bronze, 1.2) : bronze
                                        readonly property color bronze: WidgetPalette.tone(WidgetPalette.Bronze,
                                                                                           gallery.dark)
                                        Text {
                                            id: addText
                                            anchors.centerIn: parent
                                            text: qsTr("Add Widget")
                                            font.pointSize: WidgetFaceText.pointSize(12)
                                            font.weight: Font.Medium
                                            color: WidgetPalette.tone(WidgetPalette.PaperTop, gallery.dark)
                                        }
                                        MouseArea {
                                            id: addArea
                                            anchors.fill: parent
                                            cursorShape: Qt.PointingHandCursor
                                            onClicked: gallery.host.place(kindColumn.modelData.code,
                                                                          preview.modelData.code)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
