// A paper's key details: who it is from, its number, amount and dates, and "Remind Me" for what lies ahead of it.
// Draws nothing until the details arrive, and nothing for details not worth showing.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Column {
    id: root

    // The card's rules (DetailsCardModel): shown, rows, remindable, reminderHelp, reminded, remindedOk, remind().
    required property QtObject card
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale

    function face(size, weight) {
        const base = Studio.font("", size * textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    spacing: 9
    visible: card.shown
    // Fades in when the details arrive; goes at once when a new load clears them.
    opacity: card.shown ? 1 : 0
    Behavior on opacity {
        enabled: root.card.shown && !EnvironmentValues.animationsOff
        SpringMotion { spring: Studio.springs.settle }
    }

    CapsLabel {
        label: "Key details"
        tint: root.colors.serif
    }

    Repeater {
        model: root.card.rows
        delegate: Row {
            required property var modelData
            width: root.width
            spacing: 8
            Text {
                id: label
                width: 64
                text: parent.modelData.label
                font: root.face(12, Font.Normal)
                color: root.colors.muted
            }
            Text {
                // Aligned on the label's first baseline.
                y: label.baselineOffset - baselineOffset
                width: parent.width - label.width - parent.spacing
                text: parent.modelData.value
                font: root.face(13, Font.Medium)
                color: root.colors.ink
                wrapMode: Text.Wrap
            }
        }
    }

    Row {
        visible: root.card.reminded !== ""
        width: root.width
        spacing: 6
        // A failure is never drawn as done.
        SymbolIcon {
            id: outcome
            name: root.card.remindedOk ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 13 * root.textScale
            color: root.card.remindedOk ? root.colors.done : root.colors.vermilion
        }
        Text {
            width: parent.width - outcome.width - parent.spacing
            text: root.card.reminded
            font: root.face(12, Font.Normal)
            color: root.card.remindedOk ? root.colors.done : root.colors.ink
            wrapMode: Text.Wrap
        }
    }

    PillButton {
        objectName: "remindMe"
        visible: root.card.remindable
        text: "Remind Me"
        symbol: "bell"
        Controls.ToolTip.visible: hovered
        Controls.ToolTip.text: root.card.reminderHelp
        onClicked: root.card.remind()
    }
}
