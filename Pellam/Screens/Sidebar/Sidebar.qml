// The main window's left column: the watched folders, the browser and the activity pages, with a footer of "Add
// Folder…", the auto-sort switch and the naming status. Every text, count and rule comes from `sidebar`.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Sidebar

Item {
    id: root

    required property SidebarModel sidebar
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion

    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }
    function system(size, weight) {
        const font = Studio.font("", size * root.textScale);
        font.weight = weight === undefined ? Font.Normal : weight;
        return font;
    }

    implicitWidth: 240
    implicitHeight: 560

    Rectangle {
        anchors.fill: parent
        color: root.colors.canvasBottom
    }

    // The list scrolls above the footer, which stays put; with focus, Up and Down choose the row above or below.
    Flickable {
        id: list
        objectName: "sidebarList"
        activeFocusOnTab: true
        Keys.onUpPressed: root.sidebar.step(-1)
        Keys.onDownPressed: root.sidebar.step(1)
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        contentHeight: sections.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections
            x: 8
            y: 8
            width: list.width - 16
            spacing: 10

            // The rows are kept by key, so they live on while their texts and counts change, and a row's symbol
            // can bounce.
            Repeater {
                model: root.sidebar.sections
                Column {
                    id: part
                    required property string title
                    required property RowList rows
                    width: sections.width
                    spacing: 1
                    Text {
                        leftPadding: 8
                        bottomPadding: 3
                        text: part.title
                        textFormat: Text.PlainText
                        font: root.system(11, Font.DemiBold)
                        color: root.colors.muted
                    }
                    Repeater {
                        model: part.rows
                        SidebarRow {}
                    }
                }
            }
        }
    }

    Column {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 14 }
        spacing: 10

        Row {
            objectName: "addFolder"
            spacing: 6
            Accessible.role: Accessible.Button
            Accessible.name: root.sidebar.addFolderTitle
            HoverHandler {
                id: addHover
            }
            TapHandler {
                onTapped: root.sidebar.addFolder()
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                size: 14 * root.textScale
                color: addTitle.color
            }
            Text {
                id: addTitle
                anchors.verticalCenter: parent.verticalCenter
                text: root.sidebar.addFolderTitle
                textFormat: Text.PlainText
                font: root.system(13)
                color: addHover.hovered ? root.colors.ink : root.colors.accentText
            }
        }

        // The auto-sort switch.
        Rectangle {
            id: autoSort
            objectName: "autoSort"
            width: parent.width
            height: autoSortRow.implicitHeight + 16
            radius: 10
            color: root.sidebar.automatic ? root.tint(root.colors.accent, 0.1) : root.tint(root.colors.ink, 0.04)
            Behavior on color {
                enabled: !root.still
                ColorAnimation { duration: 180 }
            }
            Accessible.role: Accessible.CheckBox
            Accessible.name: root.sidebar.autoSortToggleName
            Accessible.checked: root.sidebar.automatic
            HoverHandler {
                id: autoSortHover
            }
            Controls.ToolTip.visible: autoSortHover.hovered
            Controls.ToolTip.text: root.sidebar.autoSortTip

            Row {
                id: autoSortRow
                anchors { left: parent.left; right: parent.right; leftMargin: 10; rightMargin: 10 }
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon {
                    objectName: "autoSortSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    horizontalAlignment: Text.AlignHCenter
                    name: root.sidebar.autoSortSymbol
                    size: 12 * root.textScale
                    color: root.sidebar.automatic ? root.colors.accent : root.colors.muted
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: autoSortRow.width - 16 - toggle.width - 2 * autoSortRow.spacing
                    spacing: 1
                    Text {
                        text: root.sidebar.autoSortTitle
                        textFormat: Text.PlainText
                        font: root.system(12.5, Font.DemiBold)
                        color: root.colors.ink
                    }
                    Text {
                        objectName: "autoSortState"
                        text: root.sidebar.autoSortState
                        font: root.system(11)
                        color: root.colors.muted
                    }
                }
                TrackSwitch {
                    id: toggle
                    objectName: "autoSortSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 26
                    implicitHeight: 15
                    checked: root.sidebar.automatic
                    onToggled: root.sidebar.automatic = checked
                    Accessible.name: root.sidebar.autoSortToggleName
                }
            }
        }

        // The naming status; a click opens Settings at the naming pane.
        Row {
            objectName: "namingStatus"
            spacing: 6
            Accessible.role: Accessible.Button
            Accessible.name: root.sidebar.namingTitle
            HoverHandler {
                id: namingHover
            }
            TapHandler {
                onTapped: root.sidebar.showNamingSettings()
            }
            Controls.ToolTip.visible: namingHover.hovered
            Controls.ToolTip.text: root.sidebar.namingTip
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.sidebar.namingSymbol
                size: 12 * root.textScale
                color: root.sidebar.namingSecondary ? root.colors.muted : root.colors.accentText
            }
            Text {
                objectName: "namingTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.sidebar.namingTitle
                textFormat: Text.PlainText
                font: root.system(12, Font.Medium)
                color: root.colors.muted
            }
        }
    }

    // One row: its bouncing symbol, its title and its spinner or badge; a folder row has the folder menu.
    component SidebarRow: Rectangle {
        id: line
        required property string key
        required property string title
        required property string symbol
        required property string tint
        required property bool selected
        required property url folder
        required property bool busy
        required property int count
        required property string countText
        required property string countLabel
        objectName: "row:" + key
        width: sections.width
        height: Math.max(28, titleText.implicitHeight + 10)
        radius: 6
        color: selected ? root.tint(root.colors.accent, 0.16)
                        : (rowHover.hovered ? root.tint(root.colors.ink, 0.05) : "transparent")
        Accessible.role: Accessible.ListItem
        Accessible.name: title
        Accessible.selected: selected

        HoverHandler {
            id: rowHover
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: {
                list.forceActiveFocus();
                root.sidebar.choose(line.key);
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: line.folder.toString() !== ""
            onTapped: (point) => {
                folderMenu.folder = line.folder;
                const at = line.mapToItem(root, point.position.x, point.position.y);
                folderMenu.x = at.x;
                folderMenu.y = at.y;
                folderMenu.open();
            }
        }

        SymbolIcon {
            id: glyph
            objectName: "symbol"
            property bool selected: line.selected
            property int chosen: 0
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: 18
            horizontalAlignment: Text.AlignHCenter
            name: line.symbol
            size: 14 * root.textScale
            color: line.tint === "accent" ? root.colors.accent : root.colors.serif
            onSelectedChanged: {
                if (selected)
                    chosen += 1;
            }
            onChosenChanged: {
                if (!root.still)
                    bounce.restart();
            }
            transform: Translate {
                id: drop
            }
            SequentialAnimation {
                id: bounce
                NumberAnimation { target: drop; property: "y"; to: 3; duration: 110; easing.type: Easing.OutQuad }
                NumberAnimation { target: drop; property: "y"; to: 0; duration: 260; easing.type: Easing.OutBack }
            }
        }
        Text {
            id: titleText
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            anchors { left: glyph.right; leftMargin: 8; right: trailing.left; rightMargin: 6 }
            text: line.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: root.system(13)
            color: root.colors.ink
        }
        Item {
            id: trailing
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: Math.max(spinner.visible ? 12 : 0, pill.visible ? pill.width : 0)
            height: 16
            DottedRing {
                id: spinner
                objectName: "spinner"
                anchors.centerIn: parent
                width: 12
                height: 12
                dots: 8
                color: root.colors.muted
                opacity: line.busy ? 1 : 0
                visible: opacity > 0
                spinning: visible
                Behavior on opacity {
                    enabled: !root.still
                    NumberAnimation { duration: 180 }
                }
            }
            // The badge: nothing below one.
            Rectangle {
                id: pill
                objectName: "badge"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !line.busy && line.countText !== ""
                width: Math.max(18, number.implicitWidth + 12)
                height: 16
                radius: height / 2
                color: root.tint(root.colors.accent, 0.15)
                Accessible.role: Accessible.StaticText
                Accessible.name: line.countLabel
                // A new count rolls in; "999+" stays put while the count stays above it.
                RollingNumber {
                    id: number
                    objectName: "count"
                    anchors.centerIn: parent
                    value: line.count
                    text: line.countText
                    quiet: root.still
                    font: root.system(10.5, Font.DemiBold)
                    color: root.colors.accentText
                }
            }
        }
    }

    // The folder menu, where the pointer was.
    Controls.Popup {
        id: folderMenu
        objectName: "folderMenu"
        property url folder
        padding: 6
        width: 220
        background: Rectangle {
            radius: 8
            color: root.colors.card
            border.width: 1
            border.color: root.colors.cardBorder
        }
        contentItem: Column {
            Repeater {
                model: [
                    { "text": root.sidebar.showInFileManagerTitle, "destructive": false },
                    { "text": root.sidebar.stopSortingTitle, "destructive": true }
                ]
                Text {
                    required property var modelData
                    required property int index
                    width: folderMenu.availableWidth
                    text: modelData.text
                    font: root.system(13)
                    color: modelData.destructive ? root.colors.vermilion : root.colors.ink
                    leftPadding: 6
                    topPadding: 3
                    bottomPadding: 3
                    TapHandler {
                        onTapped: {
                            folderMenu.close();
                            if (index === 0)
                                root.sidebar.showInFileManager(folderMenu.folder);
                            else
                                root.sidebar.stopSorting(folderMenu.folder);
                        }
                    }
                }
            }
        }
    }
}
