// A waiting file's name before and after its sort; a name that stays says so.
import QtQuick
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page

GridLayout {
    id: root

    property FolderViewModel page
    property url url
    readonly property alias names: names

    columns: 2
    columnSpacing: 10
    rowSpacing: 5

    NameChange {
        id: names
        page: root.page
        url: root.url
    }
    StageLabel {
        label: names.beforeLabel
        tint: EnvironmentValues.palette.muted
    }
    Text {
        objectName: "nameBefore"
        Layout.fillWidth: true
        text: names.before
        font: Studio.font("", 13 * Studio.textScale)
        color: EnvironmentValues.palette.muted
        elide: Text.ElideMiddle
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
    StageLabel {
        label: names.afterLabel
        tint: EnvironmentValues.palette.accent
    }
    Text {
        objectName: "nameAfter"
        Layout.fillWidth: true
        visible: !names.keepsName
        text: names.after
        font: Studio.font("HiraginoSans-W6", 14 * Studio.textScale)
        color: EnvironmentValues.palette.ink
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    Row {
        objectName: "nameStays"
        visible: names.keepsName
        spacing: 4
        SymbolIcon {
            name: "equal.circle.fill"
            size: 13 * Studio.textScale
            color: EnvironmentValues.palette.muted
        }
        Text {
            text: names.sameName
            font: Studio.font("HiraginoSans-W5", 13 * Studio.textScale)
            color: EnvironmentValues.palette.muted
            textFormat: Text.PlainText
        }
    }
}
