// The Naming pane: the preview and whether files are renamed; which files, whether the local language model helps
// and the address of its server; how a new name is written. Every control but the address writes one field of the
// settings value of the window's model.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    // The window's model, through whose settings value each control writes its one field.
    property SettingsViewModel view
    property string title
    readonly property var settings: view ? view.settings : ({})

    readonly property NamingRows rules: NamingRows {
        view: pane.view
    }
    readonly property ModelServerRow server: ModelServerRow {
        view: pane.view
    }

    SettingsSection {
        padding: 0
        NamePreview {
            objectName: "preview"
            before: pane.rules.before
            after: pane.rules.after
            renaming: pane.rules.renaming
        }
        ToggleRow {
            objectName: "renameFiles"
            title: Studio.localized("Rename files")
            help: Studio.localized("Quillory names each file from what's inside it. Turn this off and Quillory "
                                   + "only sorts files into folders; every name stays as it is.")
            checked: pane.settings.renameFiles
            onToggled: on => pane.view.settings.renameFiles = on
        }
    }
    SettingsSection {
        padding: 0
        objectName: "whichFiles"
        enabled: pane.rules.renaming

        ToggleRow {
            objectName: "onlyUnclearNames"
            title: Studio.localized("Only rename files with unclear names")
            help: Studio.localized("Leaves names like \u201CLease agreement 2026\u201D alone and renames ones like "
                                   + "\u201CIMG_2834\u201D or \u201Cdocument (3)\u201D.")
            checked: pane.settings.onlyUnclearNames
            onToggled: on => pane.view.settings.onlyUnclearNames = on
        }
        // On only with a server to use; it can be switched once there is one.
        ToggleRow {
            objectName: "useAppleIntelligence"
            enabled: pane.server.serverTaken
            title: Studio.localized("Use the local language model")
            help: pane.rules.statusLine
            checked: pane.server.modelOn
            onToggled: on => pane.view.settings.useAppleIntelligence = on
        }
    }
    // The model serves more than names (rules in words, answers in search): its server is set whatever the renaming.
    SettingsSection {
        padding: 0
        AddressRow {
            objectName: "languageModelServer"
            title: pane.server.title
            help: pane.server.statusLine
            address: pane.server.address
            example: pane.server.example
            busy: pane.server.checking
            onEntered: text => pane.server.setAddress(text)
        }
    }
    SettingsSection {
        padding: 0
        objectName: "nameStyle"
        heading: Studio.localized("Name style")
        enabled: pane.rules.renaming

        ChoiceRow {
            objectName: "dateStyle"
            menu: true
            title: Studio.localized("Date")
            choices: [{ label: Studio.localized("Day (2026-10-14)"), value: "day" },
                      { label: Studio.localized("Month (2026-10)"), value: "month" },
                      { label: Studio.localized("No date"), value: "none" }]
            value: pane.settings.dateStyle
            onChosen: value => pane.view.settings.dateStyle = value
        }
        ChoiceRow {
            objectName: "datePosition"
            enabled: pane.rules.datePositionEnabled
            title: Studio.localized("Date goes")
            choices: [{ label: Studio.localized("First"), value: "start" },
                      { label: Studio.localized("Last"), value: "end" }]
            value: pane.settings.datePosition
            onChosen: value => pane.view.settings.datePosition = value
        }
        ChoiceRow {
            objectName: "separator"
            title: Studio.localized("Between words")
            choices: [{ label: Studio.localized("Spaces"), value: "space" },
                      { label: Studio.localized("Dashes"), value: "dash" },
                      { label: Studio.localized("Underscores"), value: "underscore" }]
            value: pane.settings.separator
            onChosen: value => pane.view.settings.separator = value
        }
        ToggleRow {
            objectName: "includeAmount"
            title: Studio.localized("Add the total to invoices and receipts")
            checked: pane.settings.includeAmount
            onToggled: on => pane.view.settings.includeAmount = on
        }
    }
}
