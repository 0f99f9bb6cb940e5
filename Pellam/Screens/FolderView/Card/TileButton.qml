// A round symbol button on a material disc; its help text is also its accessible name.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.AbstractButton {
    id: root

    property string symbol
    property string help

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    Accessible.name: help
    Controls.ToolTip.visible: hovered && help.length > 0
    Controls.ToolTip.text: help
    Controls.ToolTip.delay: 600

    background: Rectangle {
        radius: width / 2
        color: EnvironmentValues.palette.card
        opacity: 0.85
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }
    contentItem: SymbolIcon {
        name: root.symbol
        size: 10.5 * Studio.textScale
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
