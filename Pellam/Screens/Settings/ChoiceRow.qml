// A settings row with a choice: the title (and a help line under it, when given) at the start and, at the end, either
// segments side by side or a pop-up menu (`menu`). `choices` are {label, value} in order; `value` is the one shown;
// `chosen` reports a pick.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Item {
    id: row

    property string title
    property string help
    property var choices: []
    property string value
    property bool menu: false
    property real menuWidth: 200
    signal chosen(string value)
    readonly property var colors: EnvironmentValues.palette
    readonly property int shown: choices.findIndex(choice => choice.value === value)

    width: parent ? parent.width : 600
    implicitHeight: Math.max(label.implicitHeight, 26) + 20
    opacity: enabled ? 1 : 0.45

    RowTexts {
        id: label
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 28 - (row.menu ? popUp.width : segments.width) - 16
        title: row.title
        help: row.help
    }
    Controls.ComboBox {
        id: popUp
        objectName: "menu"
        visible: row.menu
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: row.menuWidth
        model: row.choices.map(choice => choice.label)
        currentIndex: row.shown
        font: Studio.font("", 12.5 * Studio.textScale)
        Accessible.name: row.title
        background: Rectangle {
            implicitHeight: 26
            radius: 6
            color: row.colors.canvasTop
            border.width: 1
            border.color: popUp.visualFocus ? row.colors.accent : row.colors.cardBorder
        }
        contentItem: Text {
            leftPadding: 9
            rightPadding: popUp.indicator.width + 6
            text: popUp.displayText
            textFormat: Text.PlainText
            font: popUp.font
            color: row.colors.ink
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: SymbolIcon {
            x: popUp.width - width - 8
            y: (popUp.height - height) / 2
            name: "chevron.up"
            rotation: 180
            size: 14
            color: row.colors.muted
        }
        onActivated: index => {
            row.chosen(row.choices[index].value);
            currentIndex = Qt.binding(() => row.shown);
        }
    }
    Rectangle {
        id: segments
        objectName: "segments"
        visible: !row.menu
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: pieces.width + 4
        height: 26
        radius: 7
        color: Qt.alpha(row.colors.muted, 0.14)

        Row {
            id: pieces
            x: 2
            y: 2
            Repeater {
                model: row.choices
                Controls.AbstractButton {
                    id: piece
                    required property var modelData
                    required property int index
                    readonly property bool picked: index === row.shown
                    objectName: "segment-" + modelData.value
                    width: face.implicitWidth + 24
                    height: 22
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checked: picked
                    background: Rectangle {
                        radius: 5
                        color: piece.picked ? row.colors.card : "transparent"
                        border.width: piece.picked ? 1 : 0
                        border.color: row.colors.cardBorder
                    }
                    contentItem: Text {
                        id: face
                        text: piece.modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Studio.font("", 12 * Studio.textScale)
                        color: piece.picked ? row.colors.ink : row.colors.muted
                    }
                    onClicked: row.chosen(modelData.value)
                }
            }
        }
    }
}
