// The spoken languages Quillory can hear: those on this computer, a bar for each one downloading, and, after "More
// Languages…", every other with its "Download" button.
import QtQuick
import QtQuick.Controls.Basic as Controls
import Pellam.Look
import Pellam.Screens.Settings

SettingsSection {
    id: section

    property SettingsViewModel view
    readonly property var colors: EnvironmentValues.palette
    readonly property HearingRows rules: HearingRows {
        view: section.view
    }

    heading: Studio.localized("What Quillory can hear")
    footer: Studio.localized("For naming and finding videos and recordings by what's said in them. Speech languages "
                             + "come from your package manager and work on this computer with nothing sent anywhere.")

    Repeater {
        model: section.rules.rows
        Item {
            id: line
            required property string locale
            required property string name
            required property string step
            required property real progress
            objectName: "language-" + locale
            width: parent.width
            implicitHeight: 30

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: line.name
                textFormat: Text.PlainText
                font.pixelSize: Math.round(13 * Studio.textScale)
                color: section.colors.ink
            }
            Row {
                objectName: "installed"
                visible: line.step === "installed"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    size: 13
                    color: section.colors.muted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Studio.localized("On this computer")
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: section.colors.muted
                }
            }
            Controls.ProgressBar {
                objectName: "progress"
                visible: line.step === "fetching"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 90
                from: 0
                to: 1
                value: line.progress
            }
            PillButton {
                objectName: "download"
                visible: line.step === "download"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: Studio.localized("Download")
                onClicked: section.rules.fetch(line.locale)
            }
        }
    }
    PillButton {
        objectName: "moreLanguages"
        visible: section.rules.offersMore
        text: Studio.localized("More Languages\u2026")
        onClicked: section.rules.showAll()
    }
    Text {
        objectName: "problem"
        width: parent.width
        visible: section.rules.problem !== ""
        text: section.rules.problem
        wrapMode: Text.WordWrap
        font.pixelSize: Math.round(12 * Studio.textScale)
        color: section.colors.muted
    }
}
