// The main window: one window titled after its page (else "Quillory") with the application's menus, its values from
// the model's motion, appearance and season, the page it shows, and the update check's answer when no notification
// could say it.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Main

ApplicationWindow {
    id: window

    // The commands the menus call (AppCommands) and the window's values (SceneValues).
    required property QtObject commands
    required property QtObject scene
    // The content's rules (MainViewModel).
    required property MainViewModel view

    title: view.title
    width: 1320
    height: 840
    minimumWidth: 860
    minimumHeight: 560
    color: EnvironmentValues.palette.canvasTop
    // The menus in the window's look.
    palette.window: EnvironmentValues.palette.card
    palette.button: EnvironmentValues.palette.card
    palette.base: EnvironmentValues.palette.card
    palette.windowText: EnvironmentValues.palette.ink
    palette.buttonText: EnvironmentValues.palette.ink
    palette.text: EnvironmentValues.palette.ink
    palette.highlight: EnvironmentValues.palette.accent
    palette.highlightedText: EnvironmentValues.palette.onInk

    EnvironmentValues.animationsOff: scene.animationsOff
    EnvironmentValues.quickAnimations: scene.quickAnimations
    EnvironmentValues.season: scene.season
    EnvironmentValues.appearance: scene.appearance

    menuBar: MenuBar {
        Menu {
            title: "Quillory"
            Action { text: "Check for Updates…"; onTriggered: window.commands.checkForUpdates() }
            Action { text: "Settings…"; shortcut: "Ctrl+,"; onTriggered: window.commands.openSettings() }
            MenuSeparator {}
            Action { text: "Quit Quillory"; shortcut: "Ctrl+Q"; onTriggered: window.commands.quit() }
        }
        Menu {
            title: "Edit"
            Action { text: "Undo Last Sort"; shortcut: "Ctrl+Alt+Z"; onTriggered: window.commands.undoLastSort() }
        }
        Menu {
            title: "Go"
            Action { text: "Command Bar…"; shortcut: "Ctrl+K"; onTriggered: window.commands.toggleCommandBar() }
            MenuSeparator {}
            Action { text: "First Folder"; shortcut: "Ctrl+1"; onTriggered: window.commands.goToFirstFolder() }
            Action { text: "All Files"; shortcut: "Ctrl+2"; onTriggered: window.commands.goTo("browse") }
            MenuSeparator {}
            Action { text: "Today"; shortcut: "Ctrl+3"; onTriggered: window.commands.goTo("overview") }
            Action { text: "Insights"; shortcut: "Ctrl+4"; onTriggered: window.commands.goTo("insights") }
            Action { text: "History"; shortcut: "Ctrl+5"; onTriggered: window.commands.goTo("history") }
            Action { text: "Every File Sorted"; shortcut: "Ctrl+6"; onTriggered: window.commands.goTo("fileMap") }
            Action { text: "Clean Up"; shortcut: "Ctrl+7"; onTriggered: window.commands.goTo("cleanup") }
        }
        Menu {
            title: "Help"
            Action { text: "Take the Tour"; onTriggered: window.commands.takeTheTour() }
            MenuSeparator {}
            Action { text: "Quillory Website"; onTriggered: window.commands.openWebsite() }
            Action { text: "Email Support…"; onTriggered: window.commands.emailSupport() }
        }
    }

    MainView {
        anchors.fill: parent
        view: window.view
    }

    // The update check's answer, when no notification could carry it.
    Popup {
        id: updateAnswer
        objectName: "updateAnswer"
        anchors.centerIn: Overlay.overlay
        modal: true
        padding: 20
        onClosed: window.commands.dismissUpdateAnswer()
        background: Rectangle {
            radius: 12
            color: EnvironmentValues.palette.card
            border.width: 1
            border.color: EnvironmentValues.palette.cardBorder
        }
        contentItem: Column {
            spacing: 16
            Text {
                objectName: "updateAnswerText"
                width: Math.min(implicitWidth, 360)
                wrapMode: Text.Wrap
                text: window.commands.updateAnswer
                font: Studio.font("", 13.5 * Studio.textScale)
                color: EnvironmentValues.palette.ink
            }
            PillButton {
                objectName: "updateAnswerOK"
                anchors.right: parent.right
                prominent: true
                text: "OK"
                onClicked: updateAnswer.close()
            }
        }
        Connections {
            target: window.commands
            function onUpdateAnswerChanged() {
                if (window.commands.updateAnswer !== "")
                    updateAnswer.open();
            }
        }
    }
}
