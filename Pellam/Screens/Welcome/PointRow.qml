// A point of the hello page and the how-to-sort notes: a symbol beside a title and its detail.
import QtQuick
import Pellam.Look

Row {
    id: root

    property string symbol
    property string title
    property string detail
    property bool small: false
    readonly property var colors: EnvironmentValues.palette

    spacing: 14

    SymbolIcon {
        width: 20
        name: root.symbol
        size: root.small ? 14 : 17
        color: root.colors.accentText
        horizontalAlignment: Text.AlignHCenter
    }
    Column {
        width: root.width - 34
        spacing: 3
        Text {
            objectName: "pointTitle"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font: Studio.font("HiraginoSans-W6", (root.small ? 13 : 14.5) * Studio.textScale)
            color: root.colors.ink
        }
        Text {
            objectName: "pointDetail"
            width: parent.width
            text: root.detail
            wrapMode: Text.Wrap
            font: Studio.font("", root.small ? 12 : 13)
            color: root.colors.muted
        }
    }
}
