// One destination card of a folder page: its symbol or seal, title and count over its slots. A click opens it,
// right-click shows its menu, waiting tiles drag to other cards, and it reports its frame to the folder's deck.
import QtQuick
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page
import Qt5Compat.GraphicalEffects

Item {
    id: root

    property FolderViewModel page
    property string cardId
    property bool grid: false
    // The page's coordinate space, in which the deck keeps the cards' frames.
    property Item studio
    readonly property alias card: card
    readonly property var colors: EnvironmentValues.palette

    function report() {
        if (studio && width > 0)
            card.place(root.mapToItem(studio, 0, 0, width, height));
    }

    implicitWidth: 200
    implicitHeight: content.implicitHeight + 26
    onXChanged: report()
    onYChanged: report()
    onWidthChanged: report()
    onHeightChanged: report()
    onStudioChanged: report()
    Component.onCompleted: report()
    Connections {
        target: root.studio
        ignoreUnknownSignals: true
        function onStudioMoved() { root.report() }
    }

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleLabel
    Accessible.description: card.accessibleHint
    Accessible.onPressAction: card.open()

    FolderCardModel {
        id: card
        page: root.page
        cardId: root.cardId
        grid: root.grid
    }

    PressableCardStyle {
        anchors.fill: parent
        pressed: tap.pressed

        Item {
            id: body
            property real pulse: 1
            property int landings: card.landings

            anchors.fill: parent
            scale: (card.receiving ? 1.03 : 1) * pulse
            transform: Translate {
                y: hover.hovered ? -1.5 : 0
                Behavior on y { SpringMotion { spring: Studio.springs.snap } }
            }
            Behavior on scale { SpringMotion { spring: Studio.springs.snap } }

            // Every landing on the card swells it once.
            SequentialAnimation {
                id: pulsing
                NumberAnimation {
                    target: body; property: "pulse"; to: 1.025; duration: 90; easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    target: body; property: "pulse"; to: 1; duration: 300; easing.type: Easing.OutBack
                }
            }
            onLandingsChanged: if (!EnvironmentValues.animationsOff) pulsing.restart()

            StudioCard {
                anchors.fill: parent
                radius: 16
                highlighted: hover.hovered || card.receiving
            }
            ColumnLayout {
                id: content
                x: 13
                y: 13
                width: parent.width - 26
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 20
                    Layout.bottomMargin: 8
                    spacing: 7

                    Item {
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        Hanko {
                            objectName: "cardSeal"
                            anchors.centerIn: parent
                            visible: card.sealed
                            text: "済"
                            size: 15
                            stamps: card.stamping
                        }
                        SymbolIcon {
                            objectName: "cardSymbol"
                            anchors.centerIn: parent
                            name: card.symbol
                            size: 11.5 * Studio.textScale
                            font.weight: Font.Medium
                            color: root.colors.ink
                            opacity: card.sealed ? 0 : 0.7
                            Behavior on opacity { SpringMotion { spring: Studio.springs.snap } }
                        }
                        // The petal burst stands here, silent, until the petal shower lands: it only follows
                        // `bloomed`.
                        Item {
                            objectName: "petalBurst"
                            property int trigger: card.bloomed
                            anchors.centerIn: parent
                            width: 90
                            height: 90
                        }
                    }
                    Text {
                        objectName: "cardTitle"
                        Layout.fillWidth: true
                        text: card.title
                        font: Studio.font("HiraginoSans-W5", 12.5 * Studio.textScale)
                        color: root.colors.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        visible: card.video
                        name: "video"
                        size: 9.5 * Studio.textScale
                        color: root.colors.muted
                    }
                    Item { Layout.minimumWidth: 4 }
                    RollingNumber {
                        objectName: "cardCount"
                        value: card.count
                        font: Studio.font("HiraginoSans-W4", 12.5)
                        color: card.counting ? root.colors.ink : root.colors.muted
                    }
                }
                Grid {
                    id: slots
                    columns: card.grid ? card.columns : Math.max(card.tiles.length, 1)
                    spacing: card.grid ? 4 : 5

                    Repeater {
                        model: card.tiles

                        Item {
                            id: slot
                            required property var modelData
                            readonly property bool empty: modelData.kind === "empty"
                            readonly property bool waiting: modelData.kind === "waiting"

                            objectName: "cardSlot"
                            width: card.slotSize
                            height: card.slotSize

                            Rectangle {
                                anchors.fill: parent
                                visible: slot.empty
                                radius: 0.24 * width
                                color: slot.modelData.filled ? root.colors.slot : "transparent"
                            }
                            TilePeek {
                                id: tile
                                visible: !slot.empty
                                page: root.page
                                url: slot.empty ? "" : slot.modelData.url
                                waiting: slot.waiting
                                size: card.slotSize
                                opacity: slot.waiting ? 0.42 : 1
                                Drag.active: slot.waiting && dragging.active
                                Drag.dragType: Drag.Automatic
                                Drag.supportedActions: Qt.MoveAction
                                Drag.mimeData: ({ "text/uri-list": String(tile.url) })
                                Drag.onActiveChanged: if (Drag.active) card.dragStarted()

                                FileTile {
                                    url: tile.url
                                    size: card.slotSize
                                    // A waiting tile is greyed where effects are drawn; the software renderer draws none
                                    // and would leave the tile out, so there it is only faded.
                                    layer.enabled: slot.waiting && GraphicsInfo.api !== GraphicsInfo.Software
                                    layer.effect: Desaturate { desaturation: 0.8 }
                                }
                                DragHandler {
                                    id: dragging
                                    enabled: slot.waiting
                                    target: null
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        objectName: "cardFocus"
        anchors.fill: parent
        visible: card.focused
        radius: 16
        color: "transparent"
        border.color: root.colors.accent
        border.width: 2
    }
    // The lesson's card step rings the first card.
    TourMark {
        objectName: "cardTourMark"
        lit: !!root.page && root.cardId !== "" && root.page.tourCard === root.cardId
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: card.open()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.show()
    }
    FolderCardMenu {
        id: menu
        entries: card.menu
        colors: root.colors
        onChosen: action => card.trigger(action)
    }
    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: card.dragEntered()
        onExited: card.dragLeft()
        onDropped: drop => {
            if (card.drop(drop.urls))
                drop.accept(Qt.MoveAction);
            else
                drop.accepted = false;
        }
    }
}
