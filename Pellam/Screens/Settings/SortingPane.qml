// The Sorting pane's "How" part: where sorted files go, what sorting leaves for the file manager, and whether new
// files are sorted by themselves. Rows that depend on a switch are dimmed while it is off and keep their values.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    // The window's model, through whose settings value each control writes its one field.
    property SettingsViewModel view
    property string title
    readonly property var settings: view ? view.settings : ({})
    readonly property var colors: EnvironmentValues.palette

    readonly property SortingRows rules: SortingRows {
        view: pane.view
    }

    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "sortIntoFolders"
            title: Studio.localized("Sort files into folders")
            help: Studio.localized("Finance, Documents, Screenshots, Images, Video, Installers, Archives and more, "
                                   + "made inside the folder being sorted when they're needed.")
            checked: pane.settings.sortIntoFolders
            onToggled: on => pane.view.settings.sortIntoFolders = on
        }
        ToggleRow {
            objectName: "sortByTheme"
            enabled: pane.rules.foldersOn
            title: Studio.localized("Sort photos and videos by what they show")
            help: Studio.localized("Images/Food & drinks, Images/Travel & places, Video/Selfies & people and more, "
                                   + "worked out on this computer.")
            checked: pane.settings.sortByTheme
            onToggled: on => pane.view.settings.sortByTheme = on
        }
        ToggleRow {
            objectName: "gathersEvents"
            enabled: pane.rules.foldersOn
            title: Studio.localized("Gather occasions")
            help: Studio.localized("Photos and videos from one occasion (a wedding, a birthday, a concert, Diwali, "
                                   + "a trip) go together into Events, named for it. Only with clear signs, like a "
                                   + "cake with candles or a bride; never from file dates.")
            checked: pane.settings.gathersEvents
            onToggled: on => pane.view.settings.gathersEvents = on
        }
        ToggleRow {
            objectName: "namesFromCalendar"
            enabled: pane.rules.occasionsOn
            title: Studio.localized("Name occasions from Calendar and Contacts")
            help: Studio.localized("\u201CPriya & Sam\u2019s wedding\u201D when it\u2019s on your calendar then; "
                                   + "\u201CMum\u2019s birthday\u201D when it\u2019s her birthday in Contacts. "
                                   + "Read on this computer, only while sorting, never kept.")
            checked: pane.settings.namesFromCalendar
            onToggled: on => pane.view.settings.namesFromCalendar = on
        }
        ToggleRow {
            objectName: "coversEvents"
            enabled: pane.rules.occasionsOn
            title: Studio.localized("Give each occasion a cover")
            help: Studio.localized("Its best photo becomes the folder's icon in the file manager, and a note says "
                                   + "when it was: \u201C4 photos \u00B7 Wed 14 Oct, 6:12 \u2013 8:45 pm\u201D.")
            checked: pane.settings.coversEvents
            onToggled: on => pane.view.settings.coversEvents = on
        }
        ToggleRow {
            objectName: "gatherDuplicates"
            enabled: pane.rules.foldersOn
            title: Studio.localized("Gather duplicates")
            help: Studio.localized("Copies of the same file go into a Duplicates folder. The oldest stays where it "
                                   + "is, and nothing is deleted.")
            checked: pane.settings.gatherDuplicates
            onToggled: on => pane.view.settings.gatherDuplicates = on
        }
        ToggleRow {
            objectName: "offersCameraImport"
            title: Studio.localized("Offer to import from camera cards")
            help: pane.rules.importLine
            checked: pane.rules.offersCameraImport
            onToggled: on => pane.rules.offersCameraImport = on
        }
    }
    SettingsSection {
        padding: 0
        heading: Studio.localized("In the file manager")

        FinderBadgesRow {
            objectName: "finderBadges"
            view: pane.view
        }
        ToggleRow {
            objectName: "tagsFiles"
            title: Studio.localized("Tag files with their folder")
            help: Studio.localized("A \u201CFinance\u201D or \u201CScreenshots\u201D tag on each file Quillory "
                                   + "sorts, so the file manager's sidebar can gather them.")
            checked: pane.settings.tagsFiles
            onToggled: on => pane.view.settings.tagsFiles = on
        }
        ToggleRow {
            objectName: "notesForSpotlight"
            title: Studio.localized("Make files findable by what they are")
            help: Studio.localized("Each file's one-line summary goes where desktop search looks, so \u201CUber "
                                   + "receipt\u201D finds it. Your own comments are never replaced, and Undo takes "
                                   + "both off.")
            checked: pane.settings.notesForSpotlight
            onToggled: on => pane.view.settings.notesForSpotlight = on
        }
    }
    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "automatic"
            title: Studio.localized("Sort new files by themselves")
            help: Studio.localized("New files are named and sorted without you, even with the window closed. Files "
                                   + "already there wait for you. Every change is in History and can be undone.")
            checked: pane.settings.automatic
            onToggled: on => pane.view.settings.automatic = on
        }
        ChoiceRow {
            objectName: "timing"
            menu: true
            enabled: pane.rules.timingOn
            title: Studio.localized("When")
            choices: [{ label: Studio.localized("As soon as they arrive"), value: "arrival" },
                      { label: Studio.localized("Once an hour"), value: "hourly" },
                      { label: Studio.localized("Every evening at six"), value: "evening" }]
            value: pane.settings.timing
            onChosen: value => pane.view.settings.timing = value
        }
    }
}
