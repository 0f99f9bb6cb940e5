// A settings row's words: its title and, under it, a help line when it has one.
import QtQuick
import Pellam.Look

Column {
    id: texts

    property string title
    property string help
    readonly property var colors: EnvironmentValues.palette

    spacing: 2

    Text {
        width: texts.width
        text: texts.title
        wrapMode: Text.WordWrap
        font: Studio.font("", 13 * Studio.textScale)
        color: texts.colors.ink
    }
    Text {
        objectName: "help"
        width: texts.width
        visible: texts.help !== ""
        text: texts.help
        wrapMode: Text.WordWrap
        font: Studio.font("", 11.5 * Studio.textScale)
        color: texts.colors.muted
    }
}
