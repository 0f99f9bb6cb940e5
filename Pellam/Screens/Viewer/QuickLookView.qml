// Everything else: a text file's beginning as read-only text, else the thumbnailer's large preview, else the file's
// icon, name, kind and size.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Viewer

Item {
    id: root
    objectName: "quickLookView"

    required property url url
    readonly property var colors: EnvironmentValues.palette

    QuickLookModel {
        id: preview
        url: root.url
    }
    ScrollView {
        anchors.fill: parent
        anchors.margins: 16
        visible: preview.mode === "text"
        TextArea {
            objectName: "previewText"
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: preview.text
            color: root.colors.ink
            font: Studio.font("", 13 * Studio.textScale)
            background: null
        }
    }
    ViewerPicture {
        objectName: "previewPicture"
        anchors.fill: parent
        anchors.margins: 24
        visible: preview.mode === "picture"
        image: preview.picture
    }
    Column {
        objectName: "previewAbout"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 8
        visible: preview.mode === "about"
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "doc"
            size: 64
            color: root.colors.muted
        }
        Repeater {
            model: [preview.name, preview.kind, preview.size]
            delegate: Text {
                required property string modelData
                required property int index
                width: parent.width
                visible: modelData !== ""
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
                text: modelData
                font: Studio.font(index === 0 ? "HiraMinProN-W6" : "", (index === 0 ? 17 : 13) * Studio.textScale)
                color: index === 0 ? root.colors.ink : root.colors.muted
            }
        }
    }
}
