// The page's notice bar: a tinted symbol, the notice as plain selectable text, an optional action pill and an
// optional close button.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card

StudioCard {
    id: root

    property string symbol
    property color tint: EnvironmentValues.palette.accent
    property string text
    property string actionTitle
    // Set when the notice has an action, or can be hidden; the signals carry them out.
    property bool hasAction: false
    property bool hasDismiss: false
    signal action()
    signal dismiss()

    radius: 16
    implicitWidth: row.implicitWidth + 26
    implicitHeight: row.implicitHeight + 26

    RowLayout {
        id: row
        x: 13
        y: 13
        width: root.width - 26
        spacing: 12

        SymbolIcon {
            name: root.symbol
            size: 17 * Studio.textScale
            color: root.tint
        }
        TextEdit {
            objectName: "noticeText"
            Layout.fillWidth: true
            text: root.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Studio.font("", 12.5 * Studio.textScale)
            color: EnvironmentValues.palette.ink
            // At most six lines are shown.
            Layout.maximumHeight: 6 * Math.ceil(font.pixelSize > 0 ? font.pixelSize * 1.3 : 17)
            clip: true
        }
        Item { Layout.minimumWidth: 8; Layout.fillWidth: false }
        PillButton {
            objectName: "noticeAction"
            visible: NoticeRules.showsAction(root.actionTitle, root.hasAction)
            text: root.actionTitle
            onClicked: root.action()
        }
        Controls.AbstractButton {
            objectName: "noticeDismiss"
            visible: root.hasDismiss
            implicitWidth: 20
            implicitHeight: 20
            Accessible.name: NoticeRules.hide
            Controls.ToolTip.visible: hovered
            Controls.ToolTip.text: NoticeRules.hide
            hoverEnabled: true
            contentItem: SymbolIcon {
                name: "xmark"
                size: 12 * Studio.textScale
                color: EnvironmentValues.palette.muted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: root.dismiss()
        }
    }
}
