// The pill that makes an occasion's highlight film or photo journal; it spins while its own keepsake is made and
// waits while any other is.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.FolderView.Card

PillButton {
    id: root

    property var keepsakes: null
    property string kind: "reel"
    property url folder
    property string title
    readonly property alias keepsake: keepsake

    KeepsakeButtonModel {
        id: keepsake
        keepsakes: root.keepsakes
        kind: root.kind
        folder: root.folder
        title: root.title
    }

    enabled: !keepsake.blocked
    text: keepsake.text
    implicitWidth: contentItem.implicitWidth + 2 * look.padding + 18
    leftPadding: look.padding + 18
    Controls.ToolTip.visible: hovered
    Controls.ToolTip.text: keepsake.help
    Controls.ToolTip.delay: 600
    onClicked: keepsake.make()

    SymbolIcon {
        x: root.look.padding - 2
        anchors.verticalCenter: parent.verticalCenter
        visible: !keepsake.busy
        name: keepsake.symbol
        size: 12 * Studio.textScale
        color: root.look.label
    }
    DottedRing {
        objectName: "keepsakeRing"
        x: root.look.padding - 2
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        visible: keepsake.busy
        dots: 8
        spinning: keepsake.busy
        color: root.look.label
    }
}
