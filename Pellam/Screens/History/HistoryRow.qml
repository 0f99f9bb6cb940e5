// One file change on the History page: the file's tile, its old and new names (the new part marked), the folder it
// went to, and the undo button while the pointer is over the row. Double click opens the file in the viewer; the
// context menu is the file menu, then explains the name, copies it and puts the file back.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.History

Item {
    id: row

    required property HistoryPage page
    required property string key
    required property string oldName
    required property string before
    required property string marked
    required property string after
    required property bool accented
    required property bool nameChanged
    required property bool moved
    required property string folder
    required property bool undone
    required property url tile
    required property string undoHelp
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool hovering: hover.hovered
    property var menu: null
    readonly property color nameColor: undone ? colors.muted : colors.ink
    readonly property real namesRoom: width - names.x - chip.width - undoButton.width - 40

    function face(size, weight) {
        const base = Studio.font("", size * row.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "row"
    height: 44

    Rectangle {
        x: 16
        width: parent.width - 16
        height: 1
        color: row.colors.cardBorder
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 1
        color: row.colors.slot
        opacity: row.hovering ? 0.5 : 0
    }

    FileTile {
        id: tileView
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        url: row.tile
        size: 28
    }

    Row {
        id: names
        x: tileView.x + tileView.width + 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            id: oldNameText
            objectName: "oldName"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.nameChanged
            width: Math.min(implicitWidth, row.namesRoom * 0.45)
            elide: Text.ElideMiddle
            text: row.oldName
            textFormat: Text.PlainText
            font: row.face(13, Font.Normal)
            color: row.colors.muted
        }
        SymbolIcon {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            visible: row.nameChanged
            name: "arrow.right"
            size: 10 * row.textScale
            font.bold: true
            color: row.colors.muted
            opacity: 0.7
        }
        ChangedName {
            id: newName
            objectName: "newName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.namesRoom - (row.nameChanged ? oldNameText.width + arrow.width + 12 : 0)
                                           - (movedBack.visible ? movedBack.width + 6 : 0))
            height: implicitHeight
            before: row.nameChanged ? row.before : ""
            marked: row.nameChanged ? row.marked : ""
            after: row.nameChanged ? row.after : row.before + row.marked + row.after
            font: row.face(13, Font.Medium)
            color: row.nameColor
            markColor: row.accented ? row.colors.accentText : row.nameColor
            struck: row.undone && row.nameChanged
        }
        Text {
            id: movedBack
            objectName: "movedBack"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.undone && !row.nameChanged
            text: row.page.texts.movedBack
            font: row.face(13, Font.Normal)
            color: row.colors.muted
        }
    }

    FolderChip {
        id: chip
        objectName: "folderChip"
        anchors.right: undoButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.moved
        width: visible ? implicitWidth : 0
        name: row.folder
        color: row.colors.canvasTop
    }

    // A plain item, not a control: a page shows hundreds of rows.
    Item {
        id: undoButton
        objectName: "undoRow"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.undone ? 0 : 24
        height: 22
        visible: !row.undone
        opacity: row.hovering ? 1 : 0
        Accessible.role: Accessible.Button
        Accessible.name: row.page.texts.undo
        ToolTip.visible: undoHover.hovered
        ToolTip.text: row.undoHelp
        ToolTip.delay: 500
        signal clicked()
        onClicked: row.page.undoEntry(row.key)
        SymbolIcon {
            anchors.fill: parent
            name: "arrow.uturn.backward"
            size: 13 * row.textScale
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: row.colors.ink
            opacity: 0.75
        }
        HoverHandler {
            id: undoHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: undoButton.clicked()
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onDoubleTapped: row.page.look(row.key)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            if (!row.menu)
                row.menu = menuMaker.createObject(row);
            row.menu.popup();
        }
    }

    // The file menu at the file's current place, then the row's own entries. Made when first asked for: a page
    // shows hundreds of rows.
    Component {
        id: menuMaker
        FileMenu {
            objectName: "rowMenu"
            url: row.tile
            actions: row.page.fileMenu
            MenuSeparator {}
            MenuItem {
                objectName: "why"
                text: row.page.texts.why
                onTriggered: row.page.explain(row.key)
            }
            MenuItem {
                objectName: "copyName"
                text: row.page.texts.copyName
                onTriggered: row.page.copyName(row.key)
            }
            // Hidden items of a menu keep their place unless they give up their height.
            MenuSeparator {
                visible: !row.undone
                height: visible ? implicitHeight : 0
            }
            MenuItem {
                objectName: "putBack"
                visible: !row.undone
                height: visible ? implicitHeight : 0
                text: row.page.texts.putBack
                onTriggered: row.page.undoEntry(row.key)
            }
        }
    }
}
