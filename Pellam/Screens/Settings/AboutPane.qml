// The About pane: the blossom mark, the name, the tagline and version, a sentence on privacy, and a link to write to
// support.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property AboutRows rules: AboutRows {
        view: pane.view
    }

    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        x: 24
        y: 24
        width: pane.width - 48
        spacing: 14

        Bloom {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 92
            height: 100
            size: 92
            open: true
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Quillory"
                font: Studio.font("HiraMinProN-W6", 30, -0.6)
                color: pane.colors.ink
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Studio.localized("Every file in its place.")
                font: Studio.font("HiraMinProN-W3", 16)
                color: pane.colors.serif
            }
            Text {
                objectName: "version"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 2
                text: pane.rules.versionLine
                font.pixelSize: Math.round(11 * Studio.textScale)
                color: pane.colors.muted
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(380, parent.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Studio.localized("Your files are read on this computer and never uploaded, and the local language "
                                   + "model runs on this computer. Quillory never deletes a file, and every change "
                                   + "can be undone.")
            font.pixelSize: Math.round(12.5 * Studio.textScale)
            color: pane.colors.muted
        }
        Text {
            objectName: "emailSupport"
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: 10
            text: Studio.localized("Email Support")
            font.pixelSize: Math.round(12.5 * Studio.textScale)
            font.underline: link.containsMouse
            color: pane.colors.accentText
            Accessible.role: Accessible.Link
            Accessible.name: text
            MouseArea {
                id: link
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(pane.rules.supportLink)
            }
        }
    }
}
