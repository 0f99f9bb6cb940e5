// One batch on the History page: the header with its state slot, the first rows of the batch, and the footer that
// shows the rest or leads to the File Map.
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Pellam.Look
import Pellam.Screens.History

StudioCard {
    id: card

    required property HistoryPage page
    required property string key
    required property string title
    required property string countLine
    required property bool anyLeft
    required property string slot
    required property int count
    required property bool showAll
    required property bool footer
    required property var rows
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    // The states drawn: they follow the card's at once when still, else through the replace effects below.
    property bool shownAnyLeft
    property string shownSlot
    property bool ready: false

    function face(size, weight) {
        const base = Studio.font("", size * card.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "card"
    radius: 16
    // Known before the column is laid out, so that the list makes only the cards it shows.
    height: headerHeight + card.rows.count * rowHeight + (card.footer ? footerHeight : 0)
    readonly property real headerHeight: 64
    readonly property real rowHeight: 44
    readonly property real footerHeight: 40

    Component.onCompleted: {
        shownAnyLeft = anyLeft;
        shownSlot = slot;
        ready = true;
    }
    onAnyLeftChanged: card.replace(symbolReplace, symbol, () => { card.shownAnyLeft = card.anyLeft; })
    onSlotChanged: card.replace(slotReplace, slotHolder, () => {
        card.shownSlot = card.slot;
        slotHolder.blur = 0;
        slotHolder.drop = 0;
    })

    // Plays `effect` towards the card's new state, or, when still, stops it and shows that state at once.
    function replace(effect, target, atOnce) {
        if (!card.ready)
            return;
        if (card.still) {
            effect.stop();
            atOnce();
            target.opacity = 1;
            target.scale = 1;
        } else {
            effect.restart();
        }
    }

    Column {
        id: body
        width: parent.width

        Item {
            width: parent.width
            height: card.headerHeight
            SymbolIcon {
                id: symbol
                objectName: "cardSymbol"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: card.shownAnyLeft ? "checkmark.circle.fill" : "arrow.uturn.backward.circle.fill"
                color: card.shownAnyLeft ? card.colors.done : card.colors.muted
                size: 22 * card.textScale
            }
            // The symbol replaced: the old one fades out and shrinks a little, the new one fades in.
            SequentialAnimation {
                id: symbolReplace
                ParallelAnimation {
                    NumberAnimation { target: symbol; property: "opacity"; to: 0; duration: 100 }
                    NumberAnimation { target: symbol; property: "scale"; to: 0.8; duration: 100 }
                }
                // Read when it runs: an action's bound value is taken when the effect starts, maybe before the change.
                ScriptAction { script: card.shownAnyLeft = card.anyLeft }
                ParallelAnimation {
                    NumberAnimation { target: symbol; property: "opacity"; to: 1; duration: 140 }
                    NumberAnimation {
                        target: symbol; property: "scale"; to: 1; duration: 140; easing.type: Easing.OutBack
                    }
                }
            }
            Column {
                x: 50
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - slotHolder.width - 32
                spacing: 2
                Text {
                    objectName: "cardTitle"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.title
                    textFormat: Text.PlainText
                    font: Studio.font("HiraMinProN-W3", 18)
                    color: card.colors.serif
                }
                Text {
                    objectName: "countLine"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.countLine
                    font: card.face(12, Font.Normal)
                    color: card.colors.muted
                }
            }
            Item {
                id: slotHolder
                objectName: "cardSlot"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: card.shownSlot === "undo" ? undo.implicitWidth
                     : card.shownSlot === "puttingBack" ? busy.implicitWidth : undone.implicitWidth
                height: 30
                // Blurred and a little low while the new content comes in; the blur only where effects are drawn.
                property real blur: 0
                property real drop: 0
                transform: Translate { y: slotHolder.drop }
                layer.enabled: slotHolder.blur > 0 && GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: FastBlur { radius: slotHolder.blur }
                Text {
                    id: undone
                    objectName: "undoneText"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.shownSlot === "undone"
                    text: card.page.texts.undone
                    font: card.face(13, Font.Normal)
                    color: card.colors.muted
                }
                Row {
                    id: busy
                    objectName: "puttingBack"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    visible: card.shownSlot === "puttingBack"
                    DottedRing {
                        objectName: "puttingBackRing"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        dots: 8
                        spinning: busy.visible
                        // The accent in its darker text shade: the muted grey's fading dots were lost on the card.
                        color: card.colors.accentText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.page.texts.puttingBack
                        font: card.face(13, Font.Normal)
                        color: card.colors.muted
                    }
                }
                PillButton {
                    id: undo
                    objectName: "undoCard"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.shownSlot === "undo"
                    symbol: "arrow.uturn.backward"
                    text: card.page.texts.undo
                    focusPolicy: Qt.NoFocus
                    onClicked: card.page.undoBatch(card.key)
                }
            }
            // The slot's content replaced: the old one blurs out going down, the new one comes up out of a blur.
            SequentialAnimation {
                id: slotReplace
                ParallelAnimation {
                    NumberAnimation { target: slotHolder; property: "opacity"; to: 0; duration: 90 }
                    NumberAnimation { target: slotHolder; property: "blur"; to: 10; duration: 90 }
                    NumberAnimation { target: slotHolder; property: "drop"; to: 4; duration: 90 }
                }
                ScriptAction { script: card.shownSlot = card.slot }
                PropertyAction { target: slotHolder; property: "drop"; value: -4 }
                ParallelAnimation {
                    NumberAnimation { target: slotHolder; property: "opacity"; to: 1; duration: 160 }
                    NumberAnimation { target: slotHolder; property: "blur"; to: 0; duration: 160 }
                    NumberAnimation {
                        target: slotHolder; property: "drop"; to: 0; duration: 160; easing.type: Easing.OutQuad
                    }
                }
            }
        }

        Repeater {
            objectName: "rows"
            model: card.rows
            delegate: HistoryRow {
                page: card.page
                width: body.width
                height: card.rowHeight
            }
        }

        Item {
            objectName: "footer"
            width: parent.width
            height: card.footer ? card.footerHeight : 0
            visible: card.footer
            Rectangle {
                x: 16
                width: parent.width - 16
                height: 1
                color: card.colors.cardBorder
            }
            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 18
                Text {
                    objectName: "showAll"
                    visible: card.showAll
                    text: card.page.texts.showAll + card.count
                    font: card.face(13, Font.Medium)
                    color: showAllHover.hovered ? card.colors.ink : card.colors.accentText
                    HoverHandler { id: showAllHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: card.page.showAll(card.key) }
                }
                Text {
                    objectName: "fileMap"
                    text: card.page.texts.fileMap
                    font: card.face(13, Font.Medium)
                    color: fileMapHover.hovered ? card.colors.ink : card.colors.accentText
                    HoverHandler { id: fileMapHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: card.page.showFileMap() }
                }
            }
        }
    }
}
