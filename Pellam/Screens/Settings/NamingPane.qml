// The Naming pane: the preview and whether files are renamed; which files and whether the local language model
// helps; how a new name is written. Every control writes one field of the engine settings through `rows`.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: pane

    required property NamingRows rows
    readonly property var settings: rows.settings

    implicitWidth: 700
    implicitHeight: form.implicitHeight + 40

    Column {
        id: form
        x: 24
        y: 20
        width: pane.width - 48
        spacing: 18

        FormSection {
            NamePreview {
                objectName: "preview"
                before: pane.rows.before
                after: pane.rows.after
                renaming: pane.rows.renaming
            }
            ToggleRow {
                objectName: "renameFiles"
                title: Studio.localized("Rename files")
                help: Studio.localized("Quillory names each file from what's inside it. Turn this off and Quillory "
                                       + "only sorts files into folders; every name stays as it is.")
                checked: pane.settings.renameFiles
                onToggled: on => pane.rows.set("renameFiles", on)
            }
        }
        FormSection {
            objectName: "whichFiles"
            enabled: pane.rows.renaming

            ToggleRow {
                objectName: "onlyUnclearNames"
                title: Studio.localized("Only rename files with unclear names")
                help: Studio.localized("Leaves names like \u201CLease agreement 2026\u201D alone and renames ones like "
                                       + "\u201CIMG_2834\u201D or \u201Cdocument (3)\u201D.")
                checked: pane.settings.onlyUnclearNames
                onToggled: on => pane.rows.set("onlyUnclearNames", on)
            }
            ToggleRow {
                objectName: "useAppleIntelligence"
                title: Studio.localized("Use the local language model")
                help: pane.rows.statusLine
                checked: pane.settings.useAppleIntelligence
                onToggled: on => pane.rows.set("useAppleIntelligence", on)
            }
        }
        FormSection {
            objectName: "nameStyle"
            header: "Name style"
            enabled: pane.rows.renaming

            ChoiceRow {
                objectName: "dateStyle"
                menu: true
                title: Studio.localized("Date")
                choices: [{ label: Studio.localized("Day (2026-10-14)"), value: "day" },
                          { label: Studio.localized("Month (2026-10)"), value: "month" },
                          { label: Studio.localized("No date"), value: "none" }]
                value: pane.settings.dateStyle
                onChosen: value => pane.rows.set("dateStyle", value)
            }
            ChoiceRow {
                objectName: "datePosition"
                enabled: pane.rows.datePositionEnabled
                title: Studio.localized("Date goes")
                choices: [{ label: Studio.localized("First"), value: "start" },
                          { label: Studio.localized("Last"), value: "end" }]
                value: pane.settings.datePosition
                onChosen: value => pane.rows.set("datePosition", value)
            }
            ChoiceRow {
                objectName: "separator"
                title: Studio.localized("Between words")
                choices: [{ label: Studio.localized("Spaces"), value: "space" },
                          { label: Studio.localized("Dashes"), value: "dash" },
                          { label: Studio.localized("Underscores"), value: "underscore" }]
                value: pane.settings.separator
                onChosen: value => pane.rows.set("separator", value)
            }
            ToggleRow {
                objectName: "includeAmount"
                title: Studio.localized("Add the total to invoices and receipts")
                checked: pane.settings.includeAmount
                onToggled: on => pane.rows.set("includeAmount", on)
            }
        }
    }
}
