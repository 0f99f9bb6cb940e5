// The third page: the folders to look after, ticked with their loose-file counts, and the way to add another.
import QtQuick
import Pellam.Look
import Pellam.Screens.Welcome

Column {
    id: root

    required property WelcomeController welcome
    readonly property var texts: welcome.texts

    spacing: 18

    Column {
        width: parent.width
        spacing: 8
        CapsLabel {
            label: root.texts.foldersStep
        }
        MixedTitle {
            objectName: "foldersTitle"
            before: root.texts.foldersBefore
            accent: root.texts.foldersAccent
            size: 32
        }
        Text {
            width: parent.width
            text: root.texts.foldersLine
            wrapMode: Text.Wrap
            font: Studio.font("", 13.5 * Studio.textScale)
            color: EnvironmentValues.palette.muted
        }
    }
    Column {
        width: parent.width
        spacing: 8
        Repeater {
            model: root.welcome.folders
            FolderChoice {
                required property var model
                required property int index
                objectName: "folderChoice"
                width: root.width
                name: model.name
                line: model.line
                on: model.on
                onToggled: root.welcome.toggle(index)
            }
        }
    }
    PillButton {
        objectName: "addAnotherFolder"
        text: root.texts.addFolder
        symbol: "plus"
        focusPolicy: Qt.NoFocus
        onClicked: root.welcome.addFolder()
    }
}
