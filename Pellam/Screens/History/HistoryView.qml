// The History page: every batch of changes as a card, newest first, or the empty state when there is none. Every
// text and action comes from `page` (C++ HistoryPage); the page keeps only the pointer's place.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.History

Item {
    id: root

    required property HistoryPage page
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    function face(size, weight) {
        const base = Studio.font("", size * root.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    StudioCanvas {
        anchors.fill: parent
    }

    // Made only while there is nothing to show.
    Loader {
        anchors.fill: parent
        active: root.page.empty
        sourceComponent: emptyState
    }

    Component {
        id: emptyState
        Item {
            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                spacing: 14
                SeasonVignette {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 220
                    height: 150
                }
                MixedTitle {
                    objectName: "emptyTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    before: root.page.texts.emptyBefore
                    accent: root.page.texts.emptyAccent
                    translated: true
                    size: 26
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.page.texts.emptyLine
                    font: root.face(13, Font.Normal)
                    color: root.colors.muted
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "cards"
        anchors.fill: parent
        visible: !root.page.empty
        model: root.page.cards
        spacing: 14
        topMargin: 24
        bottomMargin: 40
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        readonly property real column: Math.min(width - 80, 980)

        header: Item {
            width: list.width
            height: heading.implicitHeight + 14
            Item {
                id: heading
                x: (list.width - list.column) / 2
                width: list.column
                implicitHeight: titles.implicitHeight
                Column {
                    id: titles
                    spacing: 6
                    width: parent.width - tools.width - 16
                    MixedTitle {
                        objectName: "title"
                        before: root.page.texts.titleBefore
                        accent: root.page.texts.titleAccent
                        translated: true
                        size: 34
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.page.texts.titleLine
                        font: root.face(13, Font.Normal)
                        color: root.colors.muted
                    }
                }
                Row {
                    id: tools
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    spacing: 8
                    PillButton {
                        id: taxPack
                        objectName: "taxPack"
                        readonly property HistoryExports exports: root.page.exports
                        symbol: "archivebox"
                        text: exports.texts.taxPack
                        enabled: exports.packEnabled
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: exports.packHelp
                        onClicked: packMenu.open()
                        Menu {
                            id: packMenu
                            objectName: "taxPackMenu"
                            y: taxPack.height + 4
                            Instantiator {
                                model: taxPack.exports.packItems
                                delegate: MenuItem {
                                    required property var modelData
                                    readonly property bool divider: modelData.key === ""
                                    objectName: divider ? "packDivider" : "packItem"
                                    text: modelData.text
                                    enabled: !divider
                                    height: divider ? 9 : implicitHeight
                                    onTriggered: taxPack.exports.makeTaxPack(modelData.key)
                                    Rectangle {
                                        visible: parent.divider
                                        anchors.verticalCenter: parent.verticalCenter
                                        x: 10
                                        width: parent.width - 20
                                        height: 1
                                        color: root.colors.cardBorder
                                    }
                                }
                                onObjectAdded: (index, item) => packMenu.insertItem(index, item)
                                onObjectRemoved: (index, item) => packMenu.removeItem(item)
                            }
                        }
                    }
                    PillButton {
                        objectName: "exportReceipts"
                        symbol: "tablecells"
                        text: root.page.exports.texts.exportReceipts
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: root.page.exports.texts.receiptsHelp
                        onClicked: root.page.exports.exportReceipts()
                    }
                    PillButton {
                        id: clear
                        objectName: "clearHistory"
                        symbol: "clear"
                        text: root.page.texts.clear
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: root.page.texts.clearHelp
                        onClicked: root.page.clearHistory()
                    }
                }
            }
        }

        delegate: BatchCard {
            page: root.page
            x: (list.width - list.column) / 2
            width: list.column
        }

        add: Transition {
            enabled: !root.still
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 320; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: -40; duration: 320; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
        }
        remove: Transition {
            enabled: !root.still
            NumberAnimation { property: "opacity"; to: 0; duration: 240; easing.type: Easing.OutCubic }
        }
        displaced: Transition {
            enabled: !root.still
            NumberAnimation { property: "y"; duration: 320; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
        }
    }
}
