// The vermilion "Not sure" chip of a proposal whose words and kind disagree.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.FolderView.Card

Rectangle {
    id: root

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 18
    radius: height / 2
    color: EnvironmentValues.palette.vermilion
    Accessible.role: Accessible.StaticText
    Accessible.name: NotSureChipText.text

    Text {
        id: label
        anchors.centerIn: parent
        text: NotSureChipText.text
        font: Studio.font("HiraginoSans-W6", 10 * Studio.textScale)
        color: "white"
        textFormat: Text.PlainText
    }
    HoverHandler {
        id: hover
    }
    Controls.ToolTip.visible: hover.hovered
    Controls.ToolTip.text: NotSureChipText.help
    Controls.ToolTip.delay: 600
}
