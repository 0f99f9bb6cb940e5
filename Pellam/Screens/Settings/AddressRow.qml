// A settings row with an address field: the title and a status line, the field at the end. The field starts from
// `address` and hands in what was typed on Return (asking again), or when it loses focus with a changed text.
import QtQuick
import QtQuick.Controls.Basic as Controls
import Pellam.Look

Item {
    id: row

    property string title
    property string help
    property string address
    property string example
    property bool busy
    signal entered(string text)
    readonly property var colors: EnvironmentValues.palette

    width: parent ? parent.width : 600
    implicitHeight: Math.max(texts.implicitHeight, field.height) + 20
    opacity: enabled ? 1 : 0.45

    RowTexts {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 28 - field.width - 16
        title: row.title
        help: row.help
    }
    Controls.TextField {
        id: field
        objectName: "field"
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: 210
        height: 26
        enabled: !row.busy
        placeholderText: row.example
        placeholderTextColor: Qt.alpha(row.colors.muted, 0.8)
        Accessible.name: row.title
        font: Studio.font("", 12.5 * Studio.textScale)
        color: row.colors.ink
        leftPadding: 7
        rightPadding: 7
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Rectangle {
            radius: 6
            color: row.colors.canvasTop
            border.width: 1
            border.color: field.activeFocus ? row.colors.accent : row.colors.cardBorder
        }
        Component.onCompleted: text = row.address
        onAccepted: row.entered(text)
        onActiveFocusChanged: {
            if (!activeFocus && text.trim() !== row.address)
                row.entered(text);
        }
    }
}
