// The second page: what Quillory may use, one row each, kept fresh while the page shows.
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
            label: root.texts.permissionsStep
        }
        MixedTitle {
            objectName: "permissionsTitle"
            before: root.texts.permissionsBefore
            accent: root.texts.permissionsAccent
            size: 32
        }
        Text {
            width: parent.width
            text: root.texts.permissionsLine
            wrapMode: Text.Wrap
            font: Studio.font("", 13.5 * Studio.textScale)
            color: EnvironmentValues.palette.muted
        }
    }

    component Permission: PermissionRow {
        required property var model
        objectName: "permission"
        width: root.width
        key: model.key
        symbol: model.symbol
        title: model.title
        detail: model.detail
        answer: model.answer
        note: model.note
        steps: model.steps
        busy: model.busy
        allowedText: model.allowed
        ask: model.ask
        openSettingsText: root.texts.openSettings
        notHereText: root.texts.notHere
        onAsked: root.welcome.ask(key)
        onSettingsOpened: root.welcome.openSettings(key)
    }

    Column {
        width: parent.width
        spacing: 8
        Repeater {
            model: root.welcome.permissions
            Permission {
                visible: key !== "calendar"
            }
        }
    }
    Column {
        width: parent.width
        spacing: 8
        CapsLabel {
            label: root.texts.ifYouLike
        }
        Repeater {
            model: root.welcome.permissions
            Permission {
                visible: key === "calendar"
            }
        }
    }
}
