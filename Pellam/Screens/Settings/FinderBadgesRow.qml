// The row that tells whether the file manager offers "Smart Rename with Quillory" and shows blossoms on sorted files,
// with the button that turns them on or opens where they are kept.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: row

    property SettingsViewModel view
    readonly property FileManagerBadges rules: FileManagerBadges {
        view: row.view
    }

    width: parent ? parent.width : 600
    implicitHeight: Math.max(texts.implicitHeight, button.height) + 20

    RowTexts {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 28 - button.width - 16
        title: Studio.localized("Smart Rename and blossoms in the file manager")
        help: row.rules.detail
    }
    PillButton {
        id: button
        objectName: "badgesButton"
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        text: row.rules.button
        onClicked: row.rules.press()
    }
}
