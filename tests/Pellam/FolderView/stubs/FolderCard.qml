// Stand-in for the folder card in the board's tests until the card is in the module: a plain box that names its
// card and says where it is.
import QtQuick
import Pellam

Rectangle {
    id: root

    property FolderViewModel page
    property string cardId
    property bool grid
    property Item studio

    height: grid ? 150 : 96
    radius: 14
    color: EnvironmentValues.palette.card
    border.color: EnvironmentValues.palette.cardBorder

    Text {
        anchors.centerIn: parent
        text: root.cardId
        color: root.EnvironmentValues.palette.ink
    }
}
