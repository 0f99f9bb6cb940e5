// The command palette's card: the field the user types in and the commands it keeps, run from the keyboard or with a
// click. Every text, row and rule comes from `rows` (C++ CommandRows); this file only places and draws.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.CommandBar

Item {
    id: root

    required property CommandRows rows
    // Escape closes what is on top, which may lie over the palette (the viewer): the page that places it decides.
    signal escaped()
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    // Where the pointer last chose a row, in the window.
    property point pointer: Qt.point(-1, -1)

    function system(size, weight) {
        const font = Studio.font("", size * root.textScale);
        font.weight = weight === undefined ? Font.Normal : weight;
        return font;
    }

    width: 580
    height: card.height

    Accessible.role: Accessible.Grouping
    Accessible.name: root.rows.label

    // The field takes the keys as the card shows.
    Component.onCompleted: field.forceActiveFocus()

    SoftShadow {
        anchors.fill: card
        source: card
        verticalOffset: 18
        radius: 36
        color: Qt.rgba(0, 0, 0, 0.22)
    }

    Rectangle {
        id: card
        objectName: "commandBarCard"
        width: parent.width
        height: header.height + divider.height + list.height
        radius: 22
        color: root.colors.canvasTop
        border.width: 1
        border.color: root.colors.cardBorder
        clip: true

        // Clicks between the rows stay on the card.
        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: header
            width: parent.width
            height: 56
            Row {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sparkle.magnifyingglass"
                    size: 18 * root.textScale
                    color: root.colors.accentText
                }
                TextField {
                    id: field
                    objectName: "commandBarField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - keyCap.width - parent.spacing
                    leftPadding: 0
                    rightPadding: 0
                    placeholderText: root.rows.placeholder
                    placeholderTextColor: root.colors.muted
                    text: root.rows.text
                    font: root.system(17)
                    color: root.colors.ink
                    selectionColor: root.colors.accent
                    selectedTextColor: root.colors.onInk
                    background: null
                    Accessible.name: root.rows.placeholder
                    onTextEdited: root.rows.text = text
                    Keys.onUpPressed: root.rows.step(-1)
                    Keys.onDownPressed: root.rows.step(1)
                    Keys.onReturnPressed: root.rows.run()
                    Keys.onEnterPressed: root.rows.run()
                    Keys.onEscapePressed: root.escaped()
                }
                Rectangle {
                    id: keyCap
                    anchors.verticalCenter: parent.verticalCenter
                    width: capText.implicitWidth + 12
                    height: 18
                    radius: 5
                    color: "transparent"
                    border.width: 1
                    border.color: root.colors.cardBorder
                    Text {
                        id: capText
                        anchors.centerIn: parent
                        text: root.rows.keyCap
                        font: root.system(10.5, Font.DemiBold)
                        color: root.colors.muted
                    }
                }
            }
        }

        Rectangle {
            id: divider
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: root.colors.cardBorder
        }

        ListView {
            id: list
            objectName: "commandBarList"
            anchors.top: divider.bottom
            width: parent.width
            height: Math.min(contentHeight + topMargin + bottomMargin, 360)
            topMargin: 8
            bottomMargin: 8
            spacing: 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.rows
            ScrollBar.vertical: ScrollBar {}
            // The smallest scroll that shows the highlighted row; at either end, the list's margin too.
            function reveal() {
                const chosen = root.rows.chosen;
                if (chosen < 0 || chosen >= count)
                    return;
                positionViewAtIndex(chosen, ListView.Contain);
                if (chosen === 0)
                    contentY = originY - topMargin;
                else if (chosen === count - 1)
                    contentY = Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height);
            }
            Connections {
                target: root.rows
                function onChosenChanged() {
                    list.reveal();
                }
            }
            onCountChanged: reveal()

            delegate: Item {
                id: row
                required property int index
                // The row's roles: id, title, detail, symbol, keys.
                required property var model
                readonly property string title: model.title
                readonly property string detail: model.detail
                readonly property string symbol: model.symbol
                readonly property string keys: model.keys
                readonly property bool chosen: index === root.rows.chosen
                objectName: "command-" + model.id
                x: 8
                width: ListView.view.width - 16
                height: 46

                Accessible.role: Accessible.Button
                Accessible.name: detail === "" ? title : title + ", " + detail
                Accessible.selectable: true
                Accessible.selected: chosen
                Accessible.onPressAction: {
                    root.rows.choose(index);
                    root.rows.run();
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 11
                    color: row.chosen ? root.colors.slot : "transparent"
                }
                Rectangle {
                    id: badge
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 8
                    color: row.chosen ? root.colors.accent : root.colors.slot
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: row.symbol
                        size: 15 * root.textScale
                        color: row.chosen ? root.colors.onInk : root.colors.serif
                    }
                }
                Column {
                    anchors.left: badge.right
                    anchors.leftMargin: 12
                    anchors.right: hint.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: root.system(13.5, Font.DemiBold)
                        color: root.colors.ink
                    }
                    Text {
                        width: parent.width
                        visible: row.detail !== ""
                        text: row.detail
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        font: root.system(11.5)
                        color: root.colors.muted
                    }
                }
                Text {
                    id: hint
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.keys === "" ? 0 : implicitWidth
                    text: row.keys
                    font: root.system(11.5, Font.Medium)
                    color: root.colors.muted
                }
                MouseArea {
                    // A row that scrolls under a still pointer isn't chosen: only the pointer's own moves count.
                    function pointed() {
                        const at = mapToItem(null, mouseX, mouseY);
                        if (at.x === root.pointer.x && at.y === root.pointer.y)
                            return;
                        root.pointer = at;
                        root.rows.choose(row.index);
                    }
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: pointed()
                    onPositionChanged: pointed()
                    onClicked: {
                        root.rows.choose(row.index);
                        root.rows.run();
                    }
                }
            }
        }
    }
}
