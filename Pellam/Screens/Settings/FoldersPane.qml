// The Folders pane: more places to watch (when there are any) and the folders Quillory makes, each with a name of the
// user's own and a switch. All of it is dimmed while files aren't sorted into folders.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    // The window's model; the rows write the settings through it.
    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    enabled: pane.rules.foldersOn

    readonly property FoldersRows rules: FoldersRows {
        view: pane.view
    }

    SettingsSection {
        padding: 0
        objectName: "places"
        visible: pane.rules.places.count > 0
        heading: Studio.localized("More places to watch")

        Repeater {
            model: pane.rules.places
            ToggleRow {
                required property var model
                objectName: "place-" + model.id
                // The place's own words, already translated.
                title: model.title
                help: model.detail
                checked: model.watched
                onToggled: on => pane.rules.setWatched(model.id, on)
            }
        }
    }
    SettingsSection {
        padding: 0
        objectName: "folders"
        heading: Studio.localized("Folders Quillory makes")
        footer: Studio.localized("Give a folder your own name, or turn it off to leave those files where they are "
                                 + "(they're still renamed). Folders already made keep their old name; new files "
                                 + "go to the new one.")

        Repeater {
            model: pane.rules.folders
            Item {
                id: line
                required property string folder
                required property string symbol
                required property bool on
                required property string stored
                objectName: "folder-" + folder
                width: parent ? parent.width : 600
                height: 40

                function save() {
                    field.text = pane.rules.save(line.folder, field.text);
                }

                SymbolIcon {
                    id: mark
                    x: 14
                    width: 20
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    name: line.symbol
                    size: 15
                    color: line.on ? pane.colors.accent : pane.colors.muted
                    opacity: pane.rules.foldersOn ? 1 : 0.45
                }
                Text {
                    anchors { left: mark.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    text: line.folder
                    textFormat: Text.PlainText
                    font: Studio.font("", 13 * Studio.textScale)
                    color: line.on ? pane.colors.ink : pane.colors.muted
                    opacity: pane.rules.foldersOn ? 1 : 0.45
                }
                Controls.TextField {
                    id: field
                    objectName: "name"
                    anchors { right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 150
                    height: 26
                    enabled: line.on
                    opacity: enabled ? 1 : 0.45
                    placeholderText: Studio.localized("Your name")
                    placeholderTextColor: Qt.alpha(pane.colors.muted, 0.8)
                    Accessible.name: Studio.localized("Your name for %1").arg(line.folder)
                    font: Studio.font("", 12.5 * Studio.textScale)
                    color: pane.colors.ink
                    leftPadding: 7
                    rightPadding: 7
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    background: Rectangle {
                        radius: 6
                        color: pane.colors.canvasTop
                        border.width: 1
                        border.color: field.activeFocus ? pane.colors.accent : pane.colors.cardBorder
                    }
                    Component.onCompleted: text = line.stored
                    onAccepted: line.save()
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            line.save();
                    }
                }
                TrackSwitch {
                    id: toggle
                    objectName: "switch"
                    anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    width: 34
                    height: 20
                    opacity: enabled ? 1 : 0.45
                    checked: line.on
                    Accessible.name: Studio.localized("Sort into %1").arg(line.folder)
                    onToggled: {
                        pane.rules.setSorted(line.folder, checked);
                        checked = Qt.binding(() => line.on);
                    }
                }
            }
        }
    }
}
