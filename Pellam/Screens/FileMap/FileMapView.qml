// The File Map page: every change as a row of a sortable table, with the folder chips, the search, the put-back
// switch and the exports above it. Every text, rule and action comes from `page` (C++ FileMapPage).
import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Pellam.Look
import Pellam.Screens.FileMap

Item {
    id: root

    required property FileMapPage page
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    // Minimum, ideal and maximum width of each column (0: no maximum), in the table's order; a due date fits whole.
    readonly property var widths: [[200, 300, 0], [90, 150, 0], [80, 120, 0], [110, 170, 0], [118, 132, 0],
                                   [70, 120, 0], [70, 95, 0], [100, 110, 0], [30, 34, 40]]

    readonly property font cellFont: face(13, Font.Normal)

    function face(size, weight) {
        const base = Studio.font("", size * root.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }
    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }
    // The ideal widths, shrunk towards the minimums or grown where there is no maximum, to fill `available`; whole
    // pixels, so that no seam shows between the cells of a selected row.
    function columnWidth(column, available) {
        return Math.floor(exactWidth(column, available));
    }
    function exactWidth(column, available) {
        let ideal = 0, least = 0, growing = 0;
        for (const w of widths) {
            ideal += w[1];
            least += w[0];
            if (w[2] === 0)
                growing += w[1];
        }
        const w = widths[column];
        if (available <= least)
            return w[0];
        if (available < ideal)
            return w[0] + (w[1] - w[0]) * (available - least) / (ideal - least);
        return w[2] === 0 ? w[1] + (available - ideal) * w[1] / growing : w[1];
    }

    StudioCanvas {
        anchors.fill: parent
    }

    Column {
        id: top
        x: 32
        y: 24
        width: parent.width - 64
        spacing: 12

        MixedTitle {
            objectName: "title"
            before: root.page.texts.titleBefore
            accent: root.page.texts.titleAccent
            translated: true
            size: 34
        }
        Text {
            objectName: "countLine"
            width: parent.width
            wrapMode: Text.Wrap
            text: root.page.countLine
            font: root.face(13, Font.Normal)
            color: root.colors.muted
        }

        ListView {
            id: chips
            objectName: "chips"
            width: parent.width
            height: 28
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.page.picks
            delegate: AbstractButton {
                id: chip
                required property var modelData
                objectName: "chip"
                height: 26
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                implicitWidth: chipRow.implicitWidth + 22
                onClicked: root.page.choose(modelData.key)
                background: Rectangle {
                    radius: height / 2
                    color: chip.modelData.chosen ? root.colors.ink : root.colors.card
                    border.width: chip.modelData.chosen ? 0 : 1
                    border.color: root.colors.cardBorder
                    Behavior on color { ColorAnimation { duration: EnvironmentValues.animationsOff ? 0 : 160 } }
                }
                contentItem: Item {
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            font: root.face(12, Font.Medium)
                            color: chip.modelData.chosen ? root.colors.onInk : root.colors.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.count
                            font: Studio.font("HiraginoSans-W4", 11)
                            color: chip.modelData.chosen ? root.tint(root.colors.onInk, 0.8) : root.colors.muted
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: 34
            StudioCard {
                id: searchCard
                width: Math.min(320, parent.width / 3)
                height: 32
                radius: 10
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 14
                        color: root.colors.muted
                    }
                    TextField {
                        id: searchField
                        objectName: "searchField"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34
                        background: null
                        placeholderText: root.page.texts.searchPrompt
                        placeholderTextColor: root.colors.muted
                        color: root.colors.ink
                        font: root.face(13, Font.Normal)
                        text: root.page.search
                        onTextEdited: root.page.search = text
                    }
                }
            }
            // A checkbox drawn in the page's own colours.
            AbstractButton {
                id: putBackSwitch
                objectName: "showPutBack"
                anchors.left: searchCard.right
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                checkable: true
                checked: root.page.showsPutBack
                focusPolicy: Qt.NoFocus
                onToggled: root.page.showsPutBack = checked
                contentItem: Row {
                    spacing: 7
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        radius: 4
                        color: putBackSwitch.checked ? root.colors.ink : root.colors.card
                        border.width: putBackSwitch.checked ? 0 : 1
                        border.color: root.colors.muted
                        Text {
                            anchors.centerIn: parent
                            visible: putBackSwitch.checked
                            text: "\u2713"
                            font: root.face(11, Font.Bold)
                            color: root.colors.onInk
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.page.texts.showPutBack
                        font: root.face(13, Font.Normal)
                        color: root.colors.ink
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PillButton {
                    objectName: "putBackButton"
                    symbol: root.page.putBackCount < 2 ? "arrow.uturn.backward" : ""
                    text: root.page.putBackText
                    prominent: root.page.putBackCount > 0
                    enabled: root.page.putBackCount > 0
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.page.texts.putBackHelp
                    onClicked: root.page.putBackSelected()
                }
                PillButton {
                    objectName: "exportButton"
                    symbol: "square.and.arrow.up"
                    text: root.page.texts.export
                    enabled: root.page.canExport
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.page.texts.exportHelp
                    onClicked: root.page.exportShown()
                }
            }
        }
    }

    Rectangle {
        id: tableCard
        objectName: "tableCard"
        anchors.top: top.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        anchors.bottomMargin: 24
        radius: 16
        color: root.colors.card
        border.width: 1
        border.color: root.colors.cardBorder
        clip: true

        HorizontalHeaderView {
            id: header
            objectName: "header"
            x: 8
            y: 6
            width: parent.width - 16
            syncView: table
            clip: true
            delegate: Item {
                id: head
                required property int index
                required property var model
                implicitHeight: 28
                readonly property bool sorting: root.page.sortColumn === index
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.right: arrow.left
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: head.model.display !== undefined ? head.model.display : ""
                    textFormat: Text.PlainText
                    font: root.face(12, head.sorting ? Font.DemiBold : Font.Medium)
                    color: head.sorting ? root.colors.ink : root.colors.muted
                }
                // Our own indicator: the header view draws none.
                Text {
                    id: arrow
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    visible: head.sorting
                    text: root.page.sortAscending ? "\u25B4" : "\u25BE"
                    font: root.face(11, Font.Normal)
                    color: root.colors.accentText
                }
                TapHandler {
                    onTapped: root.page.sortBy(head.index)
                }
            }
        }
        Rectangle {
            anchors.top: header.bottom
            x: 8
            width: parent.width - 16
            height: 1
            color: root.colors.cardBorder
        }

        TableView {
            id: table
            objectName: "table"
            anchors.top: header.bottom
            anchors.topMargin: 2
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.page.table
            columnWidthProvider: column => root.columnWidth(column, table.width)
            onWidthChanged: forceLayout()
            ScrollBar.vertical: ScrollBar {}
            // One delegate per kind of column, so that a cell taken back for another row keeps what its column
            // shows and only its values change.
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    FileMapCell {
                        id: fileCell
                        page: root.page
                        colors: root.colors
                        textFont: root.cellFont
                        onMenuAsked: at => rowMenu.openFor(at)
                        textMargin: 40
                        FileTile {
                            anchors.left: parent.left
                            anchors.leftMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            size: 26
                            url: fileCell.tile
                        }
                    }
                }
                DelegateChoice {
                    column: 3
                    FileMapCell {
                        id: placeCell
                        page: root.page
                        colors: root.colors
                        textFont: root.cellFont
                        onMenuAsked: at => rowMenu.openFor(at)
                        textMargin: 26
                        SymbolIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            name: placeCell.undone ? "arrow.uturn.backward" : "folder.fill"
                            size: 13
                            color: root.colors.accentText
                        }
                    }
                }
                DelegateChoice {
                    column: 8
                    FileMapCell {
                        id: putBackCell
                        page: root.page
                        colors: root.colors
                        textFont: root.cellFont
                        onMenuAsked: at => rowMenu.openFor(at)
                        showsText: false
                        AbstractButton {
                            objectName: "rowPutBack"
                            visible: !putBackCell.undone
                            anchors.centerIn: parent
                            width: 26
                            height: 26
                            hoverEnabled: true
                            focusPolicy: Qt.NoFocus
                            Accessible.name: root.page.texts.putBack
                            ToolTip.visible: hovered
                            ToolTip.text: putBackCell.putBackHelp
                            contentItem: SymbolIcon {
                                name: "arrow.uturn.backward"
                                size: 11 * root.textScale
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: root.colors.accentText
                            }
                            onClicked: root.page.putBack(putBackCell.row)
                        }
                    }
                }
                DelegateChoice {
                    FileMapCell {
                        page: root.page
                        colors: root.colors
                        textFont: root.cellFont
                        onMenuAsked: at => rowMenu.openFor(at)
                    }
                }
            }
        }

        Text {
            objectName: "emptyLine"
            anchors.centerIn: parent
            visible: root.page.emptyLine !== ""
            text: root.page.emptyLine
            font: root.face(14, Font.Normal)
            color: root.colors.muted
        }
    }

    Menu {
        id: rowMenu
        objectName: "rowMenu"
        property var offer: ({})
        function openFor(row) {
            offer = root.page.menu(row);
            popup();
        }
        MenuItem {
            objectName: "openHere"
            text: root.page.texts.openHere
            onTriggered: root.page.menuOpen()
        }
        MenuItem {
            objectName: "showInFinder"
            text: root.page.texts.showInFinder
            onTriggered: root.page.menuReveal()
        }
        MenuItem {
            objectName: "remind"
            text: rowMenu.offer.remind || ""
            visible: text !== ""
            height: visible ? implicitHeight : 0
            onTriggered: root.page.menuRemind()
        }
        MenuSeparator {
            visible: (rowMenu.offer.putBack || "") !== ""
            height: visible ? implicitHeight : 0
        }
        MenuItem {
            objectName: "menuPutBack"
            text: rowMenu.offer.putBack || ""
            visible: text !== ""
            height: visible ? implicitHeight : 0
            onTriggered: root.page.menuPutBack()
        }
    }
}
