// One permission: its symbol, what it is for, a note or steps when there are any, and the one control its state calls
// for.
import QtQuick
import Pellam.Look

StudioCard {
    id: root

    property string key
    property string symbol
    property string title
    property string detail
    property string answer
    property string note
    property var steps: []
    property string busy
    property string allowedText
    property string ask
    property string openSettingsText
    property string notHereText
    readonly property var colors: EnvironmentValues.palette
    readonly property bool allowed: answer === "allowed"

    signal asked
    signal settingsOpened

    radius: 16
    highlighted: allowed
    implicitHeight: Math.max(texts.implicitHeight, 38) + 24

    Row {
        x: 16
        y: 12
        width: root.width - 32
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: root.allowed ? Qt.rgba(root.colors.accent.r, root.colors.accent.g, root.colors.accent.b, 0.16)
                                : root.colors.slot
            SymbolIcon {
                anchors.centerIn: parent
                name: root.symbol
                size: 15 * Studio.textScale
                color: root.colors.accentText
            }
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 38 - control.width - 3 * 14 - 12
            spacing: 3
            Text {
                objectName: "permissionTitle"
                width: parent.width
                text: root.title
                wrapMode: Text.Wrap
                font: Studio.font("HiraginoSans-W6", 14 * Studio.textScale)
                color: root.colors.ink
            }
            Text {
                width: parent.width
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Studio.font("", 12 * Studio.textScale)
                color: root.colors.muted
            }
            Text {
                objectName: "permissionNote"
                width: parent.width
                visible: root.note !== ""
                text: root.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Studio.font("", 11.5 * Studio.textScale)
                color: root.colors.accentText
            }
            Item {
                width: 1
                height: 3
                visible: steps.visible
            }
            NumberedSteps {
                id: steps
                objectName: "permissionSteps"
                width: parent.width
                visible: root.steps.length > 0
                steps: root.steps
            }
        }
        Item {
            width: 12
            height: 1
        }
        Item {
            id: control
            objectName: "control"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(104, askButton.visible ? askButton.implicitWidth
                               : settingsButton.visible ? settingsButton.implicitWidth
                               : busyRow.visible ? busyRow.implicitWidth
                               : allowedRow.visible ? allowedRow.implicitWidth : notHere.implicitWidth)
            height: Math.max(askButton.implicitHeight, 24)

            PillButton {
                id: askButton
                objectName: "ask"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.answer === "unasked"
                text: root.ask
                focusPolicy: Qt.NoFocus
                onClicked: root.asked()
            }
            PillButton {
                id: settingsButton
                objectName: "openSettings"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.answer === "some" || root.answer === "refused"
                text: root.openSettingsText
                focusPolicy: Qt.NoFocus
                onClicked: root.settingsOpened()
            }
            Row {
                id: busyRow
                objectName: "busy"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.answer === "asking"
                spacing: 7
                DottedRing {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    dots: 10
                    spinning: busyRow.visible && !EnvironmentValues.animationsOff
                    color: root.colors.muted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.busy
                    font: Studio.font("", 12 * Studio.textScale)
                    color: root.colors.muted
                }
            }
            Row {
                id: allowedRow
                objectName: "allowed"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.allowed
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    size: 17 * Studio.textScale
                    color: root.colors.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.allowedText
                    font: Studio.font("HiraginoSans-W6", 12.5 * Studio.textScale)
                    color: root.colors.ink
                }
            }
            Text {
                id: notHere
                objectName: "notHere"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.answer === "unavailable"
                text: root.notHereText
                font: Studio.font("", 12 * Studio.textScale)
                color: root.colors.muted
            }
        }
    }
}
