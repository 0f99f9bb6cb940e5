// The Browse page: header with history, path, filter, order and layout; the places; the entries, a spinner or a
// note; and the footer with counts, free space and the key hint. Every text and rule comes from `page`.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Browser

Item {
    id: root

    required property BrowserPage page
    readonly property var palette: EnvironmentValues.palette
    readonly property alias content: card
    readonly property alias filterField: filterInput
    // For the main window's title bar.
    readonly property string title: page.title

    function system(size, weight) {
        const font = Studio.font("", size * Studio.textScale);
        font.weight = weight === undefined ? Font.Normal : weight;
        return font;
    }

    StudioCanvas {
        anchors.fill: parent
    }

    // Each showing puts the keyboard on the content card and starts the browser when it isn't watching yet.
    onVisibleChanged: if (visible) root.shown()
    Component.onCompleted: if (visible) root.shown()
    function shown() {
        page.start();
        card.forceActiveFocus();
    }

    Shortcut {
        sequence: "Ctrl+["
        enabled: root.page.canGoBack
        onActivated: root.page.goBack()
    }
    Shortcut {
        sequence: "Ctrl+]"
        enabled: root.page.canGoForward
        onActivated: root.page.goForward()
    }
    Shortcut {
        sequence: "Ctrl+Up"
        enabled: root.page.canGoUp
        onActivated: root.page.goUp()
    }

    component NavigationButton: Text {
        id: button
        property string symbol
        property string tip
        signal activated
        text: Studio.glyph(symbol)
        font.family: Studio.symbolFamily
        font.pixelSize: Math.round(15 * Studio.textScale)
        color: root.palette.ink
        opacity: enabled ? 1 : 0.35
        width: 22
        height: 24
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Controls.ToolTip.visible: hover.hovered
        Controls.ToolTip.text: tip
        HoverHandler { id: hover }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabled
            onClicked: button.activated()
        }
    }

    component Chip: Rectangle {
        id: chip
        property string label
        property string symbol
        property bool current
        signal activated
        implicitWidth: chipRow.implicitWidth + 22
        height: 26
        radius: 13
        color: current ? root.palette.ink : root.palette.card
        border.width: current ? 0 : 1
        border.color: root.palette.cardBorder
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.symbol
                size: 13 * Studio.textScale
                color: chip.current ? root.palette.onInk : root.palette.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                font: root.system(12, Font.Medium)
                color: chip.current ? root.palette.onInk : root.palette.ink
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: chip.activated()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 26
        anchors.bottomMargin: 20
        spacing: 14

        // Header
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Row {
                spacing: 2
                NavigationButton {
                    objectName: "back"
                    symbol: "chevron.left"
                    tip: "Back"
                    enabled: root.page.canGoBack
                    onActivated: root.page.goBack()
                }
                NavigationButton {
                    objectName: "forward"
                    symbol: "chevron.right"
                    tip: "Forward"
                    enabled: root.page.canGoForward
                    onActivated: root.page.goForward()
                }
                NavigationButton {
                    objectName: "up"
                    symbol: "chevron.up"
                    tip: "Enclosing folder"
                    enabled: root.page.canGoUp
                    onActivated: root.page.goUp()
                }
            }
            Flickable {
                id: pathScroll
                Layout.fillWidth: true
                Layout.minimumWidth: 40
                Layout.preferredHeight: 24
                contentWidth: pathRow.implicitWidth
                contentHeight: height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Starts at its trailing end: the current folder is always in sight.
                onContentWidthChanged: contentX = Math.max(0, contentWidth - width)
                onWidthChanged: contentX = Math.max(0, contentWidth - width)
                Row {
                    id: pathRow
                    height: parent.height
                    spacing: 4
                    Repeater {
                        model: root.page.path
                        Row {
                            required property var modelData
                            required property int index
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: index > 0
                                name: "chevron.compact.right"
                                size: 12 * Studio.textScale
                                color: root.palette.muted
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.name
                                textFormat: Text.PlainText
                                font: modelData.current ? Studio.font("HiraginoSans-W6", 14 * Studio.textScale)
                                                        : Studio.font("HiraginoSans-W5", 13 * Studio.textScale)
                                color: modelData.current ? root.palette.ink : root.palette.muted
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: root.page.goTo(modelData.url)
                                }
                            }
                        }
                    }
                }
            }
            Item {
                Layout.minimumWidth: 8
                Layout.fillWidth: true
                Layout.preferredWidth: 8
            }
            Rectangle {
                Layout.preferredWidth: 180
                Layout.preferredHeight: 28
                radius: 8
                color: root.palette.card
                border.width: 1
                border.color: root.palette.cardBorder
                Row {
                    x: 10
                    width: parent.width - 20
                    height: parent.height
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 14 * Studio.textScale
                        color: root.palette.muted
                    }
                    TextInput {
                        id: filterInput
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        text: root.page.browser.filter
                        font: root.system(13)
                        color: root.palette.ink
                        clip: true
                        selectByMouse: true
                        onTextEdited: root.page.browser.filter = text
                        Text {
                            visible: !filterInput.text.length
                            text: "Filter"
                            font: filterInput.font
                            color: root.palette.muted
                        }
                    }
                }
            }
            NavigationButton {
                id: orderButton
                objectName: "order"
                symbol: "arrow.up.arrow.down"
                tip: "Sort by"
                onActivated: orderMenu.opened ? orderMenu.close() : orderMenu.open()
            }
            Rectangle {
                objectName: "styles"
                implicitWidth: styleRow.implicitWidth + 4
                implicitHeight: 24
                radius: 6
                color: root.palette.slot
                Accessible.name: "View"
                Row {
                    id: styleRow
                    x: 2
                    y: 2
                    Repeater {
                        model: [{"style": "grid", "symbol": "square.grid.2x2"}, {"style": "list", "symbol": "list.bullet"}]
                        Rectangle {
                            required property var modelData
                            width: 28
                            height: 20
                            radius: 5
                            color: root.page.browser.style === modelData.style ? root.palette.card : "transparent"
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: modelData.symbol
                                size: 14 * Studio.textScale
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.page.browser.style = modelData.style
                            }
                        }
                    }
                }
            }
        }

        // Places
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            contentWidth: placesRow.implicitWidth
            contentHeight: height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: placesRow
                y: 2
                spacing: 8
                Repeater {
                    model: root.page.places
                    Chip {
                        required property var modelData
                        label: modelData.name
                        symbol: modelData.symbol
                        current: modelData.current
                        onActivated: root.page.goTo(modelData.url)
                    }
                }
            }
        }

        // Content
        Rectangle {
            id: card
            objectName: "content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 16
            color: root.palette.card
            border.width: 1
            border.color: root.palette.cardBorder
            clip: true
            activeFocusOnTab: true
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier)
                    event.accepted = root.page.pressSpace();
                else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && event.modifiers === Qt.NoModifier)
                    event.accepted = root.page.pressReturn();
                else
                    event.accepted = false;
            }
            TapHandler {
                onTapped: card.forceActiveFocus()
            }

            DottedRing {
                objectName: "spinner"
                anchors.centerIn: parent
                width: 22
                height: 22
                dots: 10
                spinning: visible
                visible: root.page.showing === "spinner"
                color: root.palette.muted
            }
            Text {
                objectName: "note"
                anchors.centerIn: parent
                visible: root.page.showing === "note"
                text: root.page.emptyText
                font: root.system(13)
                color: root.palette.muted
            }
            Loader {
                objectName: "layout"
                anchors.fill: parent
                anchors.margins: 1
                active: root.page.showing === "entries"
                sourceComponent: root.page.browser.style === "list" ? listLayout : gridLayout
            }
            Component {
                id: gridLayout
                BrowserGrid { page: root.page }
            }
            Component {
                id: listLayout
                BrowserList { page: root.page }
            }
        }

        // Footer
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "count"
                text: root.page.countText
                font: root.system(11.5)
                color: root.palette.muted
            }
            Text {
                objectName: "capNote"
                visible: root.page.capNote.length > 0
                text: "·  " + root.page.capNote
                font: root.system(11.5)
                color: root.palette.muted
                HoverHandler { id: capHover }
                Controls.ToolTip.visible: capHover.hovered
                Controls.ToolTip.text: root.page.capTip
            }
            Text {
                objectName: "free"
                visible: root.page.freeText.length > 0
                text: "·  " + root.page.freeText
                font: root.system(11.5)
                color: root.palette.muted
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "hint"
                text: root.page.hint
                font: root.system(11.5)
                color: root.palette.muted
            }
        }
    }

    // A small menu card: lines of {text, enabled, checked, destructive}, a divider where `divider` is set.
    component MenuCard: Controls.Popup {
        id: menu
        property var lines: []
        signal chosen(int index)
        padding: 6
        width: 230
        background: Rectangle {
            radius: 8
            color: root.palette.card
            border.width: 1
            border.color: root.palette.cardBorder
        }
        contentItem: Column {
            Repeater {
                model: menu.lines
                Item {
                    id: line
                    required property var modelData
                    required property int index
                    width: menu.availableWidth
                    height: modelData.divider ? 9 : label.implicitHeight
                    Rectangle {
                        visible: line.modelData.divider === true
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: root.palette.cardBorder
                    }
                    Text {
                        id: label
                        visible: !line.modelData.divider
                        width: parent.width
                        text: (line.modelData.checked ? "✓  " : "") + (line.modelData.text || "")
                        font: root.system(13)
                        color: line.modelData.destructive ? root.palette.vermilion : root.palette.ink
                        opacity: line.modelData.enabled === false ? 0.4 : 1
                        leftPadding: line.modelData.checked === undefined || line.modelData.checked ? 6 : 24
                        topPadding: 3
                        bottomPadding: 3
                        MouseArea {
                            anchors.fill: parent
                            enabled: line.modelData.enabled !== false && !line.modelData.divider
                            onClicked: {
                                menu.close();
                                menu.chosen(line.index);
                            }
                        }
                    }
                }
            }
        }
    }

    // The order menu: the four orders, the current one checked.
    MenuCard {
        id: orderMenu
        objectName: "orderMenu"
        x: orderButton.mapToItem(root, 0, 0).x - width + orderButton.width
        y: orderButton.mapToItem(root, 0, 0).y + orderButton.height + 4
        lines: [{"text": "Sort By", "enabled": false}].concat(root.page.browser.orders.map(
                   order => ({"text": order, "checked": root.page.browser.order === order})))
        onChosen: index => root.page.browser.order = root.page.browser.orders[index - 1]
    }

    // The file menu of an entry, where the pointer was.
    HoverHandler {
        id: pointer
    }
    MenuCard {
        id: fileMenu
        objectName: "fileMenu"
        property url item
        property var entries: []
        lines: entries.map(entry => entry.action === "divider" ? {"divider": true} : entry)
        onChosen: index => root.page.menu.trigger(entries[index].action, item)
    }
    Connections {
        target: root.page
        function onMenuRequested(item) {
            fileMenu.item = item;
            fileMenu.entries = root.page.menu.entriesFor(item);
            fileMenu.x = pointer.point.position.x;
            fileMenu.y = pointer.point.position.y;
            fileMenu.open();
        }
    }
}
