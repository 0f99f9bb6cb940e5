// One hit of a search: the file's tile, its name (and the name it is about to get), what it is, why it matched, its
// folder and the button that shows it in the file manager. A double-click opens it in the viewer; a secondary click
// opens the file menu.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Search

StudioCard {
    id: root

    required property SearchViewModel page
    required property int index
    required property string key
    required property url url
    required property string name
    required property string upcoming
    required property string summary
    required property var reasons
    required property string folder
    required property string category
    required property real moment
    required property int delay
    // The pointer is over the row.
    property bool hovering: false
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property real padding: 12

    objectName: "hit:" + key
    radius: 16
    highlighted: hovering
    transformOrigin: Item.Top
    implicitHeight: Math.max(tile.height, texts.implicitHeight) + 2 * padding

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: page.open(index, true)

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onContainsMouseChanged: root.hovering = containsMouse
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.page.open(root.index, false);
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                rowMenu.active = true;
                rowMenu.item.menu.popup();
            }
        }
    }

    // The file menu, stepping through every hit; made when first asked for.
    Loader {
        id: rowMenu
        active: false
        // A menu is no item: it lives in one.
        sourceComponent: Item {
            readonly property FileMenu menu: made
            FileMenu {
                id: made
                objectName: "searchRowMenu"
                url: root.url
                actions: root.page.fileMenu
                onAboutToShow: among = root.page.among()
            }
        }
    }

    FileTile {
        id: tile
        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        url: root.url
        size: 46
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: chip.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            id: nameLine
            width: parent.width
            spacing: 6
            readonly property real room: width - (root.upcoming !== "" ? arrow.width + 2 * spacing : 0)

            Text {
                id: nameText
                objectName: "name"
                width: Math.min(implicitWidth, root.upcoming !== "" ? nameLine.room / 2 : nameLine.room)
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: {
                    const semibold = Studio.font("", 13.5 * root.textScale);
                    semibold.weight = Font.DemiBold;
                    return semibold;
                }
                color: root.colors.ink
            }
            SymbolIcon {
                id: arrow
                visible: root.upcoming !== ""
                anchors.verticalCenter: nameText.verticalCenter
                name: "arrow.right"
                size: 12 * root.textScale
                color: root.colors.muted
            }
            Text {
                objectName: "upcoming"
                visible: root.upcoming !== ""
                width: Math.min(implicitWidth, nameLine.room - nameText.width)
                text: root.upcoming
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: nameText.font
                color: root.colors.accentText
            }
        }
        Text {
            objectName: "summary"
            visible: root.summary !== ""
            width: parent.width
            text: root.summary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Studio.font("", 12 * root.textScale)
            color: root.colors.muted
        }
        Row {
            objectName: "reasons"
            visible: root.reasons.length > 0
            spacing: 6
            Repeater {
                model: root.reasons
                delegate: Rectangle {
                    required property string modelData
                    implicitWidth: reason.implicitWidth + 14
                    implicitHeight: reason.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: root.colors.cardBorder
                    Text {
                        id: reason
                        anchors.centerIn: parent
                        text: parent.modelData
                        font: Studio.font("", 10.5 * root.textScale)
                        color: root.colors.muted
                    }
                }
            }
        }
    }
    FolderChip {
        id: chip
        anchors.right: reveal.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: root.folder
        category: root.category
    }
    ToolButton {
        id: reveal
        objectName: "reveal"
        anchors.right: parent.right
        anchors.rightMargin: root.padding - 4
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        focusPolicy: Qt.NoFocus
        opacity: root.hovering ? 1 : 0.35
        Behavior on opacity {
            SpringMotion { spring: Studio.springs.snap }
        }
        contentItem: SymbolIcon {
            name: "magnifyingglass.circle"
            size: 18 * root.textScale
            color: root.colors.ink
        }
        background: Item {}
        ToolTip.visible: hovered
        ToolTip.text: root.page.texts.showInFileManager
        Accessible.name: root.page.texts.showInFileManager
        onClicked: root.page.reveal(root.index)
    }
}
