// One cell of the File Map's table: the row's selection, its clicks and the column's text; what only one column shows
// is put inside by that column's delegate.
import QtQuick
import Pellam.Screens.FileMap

Rectangle {
    id: cell

    // Set by the page's table.
    property FileMapPage page
    property var colors
    property font textFont
    required property int row
    required property int column
    required property string display
    required property bool undone
    required property url tile
    required property bool selected
    required property bool sameName
    required property bool dueAhead
    required property string putBackHelp
    property bool showsText: true
    property real textMargin: 6

    signal menuAsked(int row)

    implicitHeight: 34
    color: selected ? Qt.alpha(colors.accent, 0.22) : "transparent"

    // Under what the column puts inside: a click selects (Ctrl and Shift as everywhere), a double click opens, the
    // right button asks for the menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                cell.menuAsked(cell.row);
            else
                cell.page.select(cell.row, mouse.modifiers);
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                cell.page.open(cell.row);
        }
    }

    Text {
        objectName: "cellText"
        visible: cell.showsText
        anchors.left: parent.left
        anchors.leftMargin: cell.textMargin
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: cell.display
        // File names are the user's own: never read as markup.
        textFormat: Text.PlainText
        elide: cell.column === 2 || cell.column === 3 ? Text.ElideLeft
             : cell.column <= 1 ? Text.ElideMiddle : Text.ElideRight
        font.family: cell.textFont.family
        font.pointSize: cell.textFont.pointSize
        font.weight: cell.column === 0 ? Font.Medium : Font.Normal
        font.strikeout: cell.column === 0 && cell.undone
        color: cell.column === 0 ? (cell.undone ? cell.colors.muted : cell.colors.ink)
             : cell.column === 1 && cell.sameName ? Qt.alpha(cell.colors.muted, 0.55)
             : cell.column === 7 && cell.dueAhead ? cell.colors.vermilion
             : cell.column === 6 ? cell.colors.ink : cell.colors.muted
    }
}
