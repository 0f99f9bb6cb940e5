// The card shown above the search results while the search text reads as a move command: what would move where,
// a reassurance, and the one button that moves the files; before a big run, the question and the buttons to go on or
// not in their place. Every text comes from `card` (C++ CommandCardModel).
import QtQuick
import Pellam.Look
import Pellam.Screens.Search

StudioCard {
    id: root

    required property CommandCardModel card
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property real inner: width - 2 * 18

    visible: card.shown
    radius: 16
    highlighted: true
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 2 * 18

    Column {
        id: column
        x: 18
        y: 18
        width: root.inner
        spacing: 10

        Row {
            spacing: 8

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.turn.down.right"
                size: 14
                color: root.colors.accentText
            }
            CapsLabel {
                anchors.verticalCenter: parent.verticalCenter
                label: root.card.heading
                tint: root.colors.serif
            }
        }
        Text {
            objectName: "sentence"
            width: parent.width
            text: root.card.sentence
            font: Studio.font("HiraMinProN-W3", 19)
            color: root.colors.ink
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            implicitHeight: Math.max(note.implicitHeight, move.implicitHeight)

            Text {
                id: note
                objectName: root.card.asking ? "question" : "note"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (cancel.visible ? cancel.width + 8 : 0) - move.width - 16
                text: root.card.asking ? root.card.question : root.card.note
                font: Studio.font("", (root.card.asking ? 13 : 12) * root.textScale)
                color: root.card.asking ? root.colors.ink : root.colors.muted
                wrapMode: Text.Wrap
            }
            PillButton {
                id: cancel
                objectName: "cancel"
                visible: root.card.asking
                anchors.right: move.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.cancelLabel
                onClicked: root.card.cancel()
            }
            PillButton {
                id: move
                objectName: "move"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                text: root.card.asking ? root.card.confirmLabel : root.card.buttonLabel
                enabled: root.card.canRun
                // The blossom stands before the label, inside the pill.
                leftPadding: look.padding + 15 + 7
                rightPadding: look.padding
                implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                onClicked: root.card.asking ? root.card.confirm() : root.card.run()

                Bloom {
                    x: move.look.padding
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    size: 15
                    open: true
                }
            }
        }
    }
}
