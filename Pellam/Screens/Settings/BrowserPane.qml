// The All Files Browser pane: whether Quillory's browser answers "Show in File Manager" for every app, and the two
// terminal commands that make it so or undo it; Quillory never changes the desktop's choice itself.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property BrowserRows rules: BrowserRows {
        view: pane.view
    }

    SettingsSection {
        footer: Studio.localized("The file manager still looks after the desktop, the Trash, and Open and Save "
                                 + "windows; no app can take those over.")
        Row {
            objectName: "viewerStatus"
            width: parent.width
            spacing: 12
            SymbolIcon {
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                name: pane.rules.symbol
                size: 22 * Studio.textScale
                color: pane.colors.accentText
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 34 * Studio.textScale
                spacing: 2
                Text {
                    objectName: "headline"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: pane.rules.headline
                    font.pixelSize: Math.round(13 * Studio.textScale)
                    font.weight: Font.DemiBold
                    color: pane.colors.ink
                }
                Text {
                    objectName: "detail"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: pane.rules.detail
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: pane.colors.muted
                }
            }
        }
    }
    SettingsSection {
        heading: Studio.localized("How to switch")
        footer: Studio.localized("This is a system setting, so it's yours to change: paste a line into a terminal and "
                                 + "press Enter, then log out and back in (or restart the apps you use). Quillory "
                                 + "never changes it for you.")
        Repeater {
            model: pane.rules.commands
            CommandRow {
                required property var modelData
                required property int index
                objectName: "command-" + index
                title: modelData.title
                command: modelData.command
                onCopy: pane.rules.copy(modelData.command)
            }
        }
    }
}
