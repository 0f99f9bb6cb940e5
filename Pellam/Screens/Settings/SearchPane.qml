// The Finding Files pane: how searches run, the languages Quillory can hear, whether the index reads inside files,
// and the index's state with a button that reads everything again.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property SearchRows rules: SearchRows {
        view: pane.view
    }

    SettingsSection {
        padding: 0
        footer: Studio.localized("Either way, \u201CSearch in File Manager\u201D on the results page runs the "
                                 + "same search in the file manager.")
        ChoiceRow {
            objectName: "searchStyle"
            title: Studio.localized("How Quillory searches")
            help: pane.rules.styleHelp
            choices: [{ label: Studio.localized("Smart"), value: "smart" },
                      { label: Studio.localized("Like the file manager"), value: "classic" }]
            value: pane.rules.searchStyle
            onChosen: value => pane.rules.searchStyle = value
        }
    }
    HearingSection {
        view: pane.view
    }
    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "searchReadsInsides"
            title: Studio.localized("Look inside pictures and documents")
            help: Studio.localized("What each photo shows, the faces in it, and the words in pictures and PDFs, read "
                                   + "on this computer and kept in a small index there. Off, search knows names and "
                                   + "what desktop search has.")
            checked: pane.rules.searchReadsInsides
            onToggled: on => pane.rules.searchReadsInsides = on
        }
        Item {
            width: parent.width
            implicitHeight: Math.max(status.implicitHeight, again.height) + 20
            Text {
                id: status
                objectName: "indexStatus"
                x: 14
                width: parent.width - 28 - again.width - 16
                anchors.verticalCenter: parent.verticalCenter
                text: pane.rules.status
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(12 * Studio.textScale)
                color: pane.colors.muted
            }
            PillButton {
                id: again
                objectName: "readAgain"
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                enabled: !pane.rules.indexing
                text: Studio.localized("Read Everything Again")
                onClicked: pane.rules.readEverythingAgain()
            }
        }
    }
}
