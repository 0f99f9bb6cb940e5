// The Privacy pane: what Quillory did with the user's files, in figures from their own history; where reading and
// naming happen; what it keeps and where; and the user's answers about the calendar, contacts and reminders, which
// the desktop doesn't ask for its programs.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property PrivacyRows rules: PrivacyRows {
        view: pane.view
    }

    SettingsSection {
        Row {
            objectName: "figures"
            x: 4
            spacing: 28
            topPadding: 6
            bottomPadding: 6
            Repeater {
                model: pane.rules.figures
                Column {
                    required property var modelData
                    required property int index
                    objectName: "figure-" + index
                    spacing: 2
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.count + " " + modelData.label
                    Text {
                        objectName: "count"
                        text: modelData.count
                        font.pixelSize: 26
                        font.weight: Font.DemiBold
                        color: pane.colors.ink
                    }
                    Text {
                        text: modelData.label
                        font.pixelSize: Math.round(11.5 * Studio.textScale)
                        color: pane.colors.muted
                    }
                }
            }
        }
    }
    SettingsSection {
        heading: Studio.localized("What happens where")
        Repeater {
            model: [
                { symbol: "doc.text.magnifyingglass", title: Studio.localized("Read here"),
                  detail: Studio.localized("Text, pictures and sound are read by open-source readers on this "
                                           + "computer.") },
                { symbol: "sparkles", title: Studio.localized("Named here"),
                  detail: Studio.localized("The local language model runs on this computer and is reached only over "
                                           + "loopback. No file, name or word is sent to a server.") },
                { symbol: "wifi.slash", title: Studio.localized("Files go nowhere"),
                  detail: Studio.localized("Your files, their names and what's in them never leave this computer. "
                                           + "Quillory never goes online; updates come from your package manager.") },
                { symbol: "arrow.uturn.backward", title: Studio.localized("Never deleted"),
                  detail: Studio.localized("Every change can be undone; Clean Up only moves to Old files or the "
                                           + "Trash.") }
            ]
            Row {
                required property var modelData
                width: parent.width
                spacing: 12
                topPadding: 2
                bottomPadding: 2
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.title + ". " + modelData.detail
                SymbolIcon {
                    width: 22
                    horizontalAlignment: Text.AlignHCenter
                    name: modelData.symbol
                    size: 14 * Studio.textScale
                    color: pane.colors.accentText
                }
                Column {
                    width: parent.width - 34
                    spacing: 2
                    Text {
                        width: parent.width
                        text: modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Studio.font("HiraginoSans-W5", 13 * Studio.textScale)
                        color: pane.colors.ink
                    }
                    Text {
                        width: parent.width
                        text: modelData.detail
                        wrapMode: Text.WordWrap
                        font.pixelSize: Math.round(12 * Studio.textScale)
                        color: pane.colors.muted
                    }
                }
            }
        }
    }
    SettingsSection {
        footer: Studio.localized("Forget what was learned under Sorting \u203A Your Rules. Remove a folder and "
                                 + "Quillory stops reading it.")
        Item {
            width: parent.width
            implicitHeight: Math.max(keeps.implicitHeight, show.height)
            Column {
                id: keeps
                width: parent.width - show.width - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    text: Studio.localized("What Quillory keeps")
                    font: Studio.font("HiraMinProN-W3", 14)
                    color: pane.colors.serif
                }
                Text {
                    width: parent.width
                    text: Studio.localized("History, the search index, what it learned from you, and readings, so "
                                           + "files aren't read twice.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: pane.colors.muted
                }
            }
            PillButton {
                id: show
                objectName: "showFolder"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: Studio.localized("Show in File Manager")
                onClicked: pane.rules.showFolder()
            }
        }
    }
    SettingsSection {
        padding: 0
        heading: Studio.localized("Calendar, contacts and reminders")
        footer: Studio.localized("Quillory reads them only when you allow it here.")
        Repeater {
            model: pane.rules.stores
            ToggleRow {
                required property var modelData
                objectName: "consent-" + modelData.store
                title: modelData.title
                help: modelData.help
                checked: modelData.allowed
                onToggled: on => pane.rules.setAllowed(modelData.store, on)
            }
        }
    }
}
