// The lesson card's content: the koi and the step counter, the title and text, the help of two steps, the task line
// with its tick, and the buttons. It draws no surface of its own; the overlay frames it. Everything it says and
// offers comes from `card` (TourCardContent); a button hands its action to `overlay`.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Lesson

Column {
    id: root

    required property TourOverlayModel overlay
    required property var card
    readonly property var colors: EnvironmentValues.palette
    readonly property bool busy: root.card.busy
    // The action of the enabled button that answers Return; empty for none.
    readonly property string defaultAction: {
        const buttons = root.card.trailing || [];
        for (const button of buttons) {
            if (button.isDefault && button.enabled)
                return button.action;
        }
        return "";
    }

    function system(size, weight) {
        const font = Studio.font("", size * Studio.textScale);
        font.weight = weight;
        return font;
    }

    spacing: 10

    RowLayout {
        id: header
        width: root.width
        spacing: 10
        Item {
            Layout.preferredWidth: 66
            Layout.preferredHeight: 32
            KoiMark {
                anchors.centerIn: parent
                size: 62
                swims: true
            }
        }
        CapsLabel {
            objectName: "tourCounter"
            label: root.card.counter
        }
        Item {
            Layout.fillWidth: true
        }
        Controls.AbstractButton {
            id: endButton
            objectName: "endLesson"
            visible: root.card.endsLesson
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            text: Studio.localized("End Lesson")
            contentItem: Text {
                text: endButton.text
                font: root.system(11.5, Font.Medium)
                color: root.colors.muted
                opacity: endButton.hovered ? 0.75 : 1
            }
            background: null
            onClicked: root.overlay.press("end")
        }
    }
    Text {
        objectName: "tourTitle"
        width: root.width
        text: root.card.title
        font: Studio.font("HiraMinProN-W6", root.card.largeTitle ? 22 : 18)
        color: root.colors.ink
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "tourText"
        width: root.width
        text: root.card.text
        font: root.system(13, Font.Normal)
        color: root.colors.muted
        wrapMode: Text.Wrap
        lineHeight: 1.1
    }
    Item {
        width: root.width
        height: steps.height + 2
        visible: root.card.steps.length > 0
        NumberedSteps {
            id: steps
            objectName: "tourSteps"
            y: 2
            width: parent.width
            steps: root.card.steps
        }
    }
    Text {
        objectName: "tourDownloading"
        width: root.width
        visible: root.card.downloading !== ""
        text: root.card.downloading
        font: root.system(12.5, Font.Medium)
        color: root.colors.accentText
        wrapMode: Text.Wrap
    }
    Row {
        objectName: "tourTask"
        visible: root.card.task !== ""
        topPadding: 2
        spacing: 7
        readonly property color tone: root.card.done ? root.colors.done : root.colors.accent
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.card.done ? "checkmark.circle.fill" : "circle"
            size: 14 * Studio.textScale
            color: parent.tone
            scale: root.card.done ? 1 : 0.92
            Behavior on scale { SpringMotion { spring: Studio.springs.snap } }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.card.task
            font: root.system(12.5, Font.DemiBold)
            color: parent.tone
        }
    }
    // The space above the buttons: 10 between the card's parts and 6 more.
    Item {
        width: root.width
        height: buttons.implicitHeight + 6
        RowLayout {
            id: buttons
            y: 6
            width: parent.width
            spacing: 8
            Repeater {
                model: root.card.leading
                delegate: cardButton
            }
            Item {
                Layout.fillWidth: true
            }
            Repeater {
                model: root.card.trailing
                delegate: cardButton
            }
        }
    }
    // Return presses the card's default button; a card on its way out answers nothing.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.enabled && root.defaultAction !== ""
        onActivated: root.overlay.press(root.defaultAction)
    }

    Component {
        id: cardButton
        PillButton {
            id: button
            required property var modelData
            objectName: "tourButton-" + modelData.action
            text: modelData.label
            prominent: modelData.prominent
            enabled: modelData.enabled
            focusPolicy: Qt.NoFocus
            implicitWidth: labelRow.implicitWidth + 2 * look.padding
            contentItem: Item {
                implicitWidth: labelRow.implicitWidth
                implicitHeight: labelRow.implicitHeight
                Row {
                    id: labelRow
                    anchors.centerIn: parent
                    spacing: 7
                    Item {
                        visible: button.modelData.busyMark
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        DottedRing {
                            objectName: "tourBusyRing"
                            anchors.centerIn: parent
                            visible: root.busy
                            width: 13
                            height: 13
                            dots: 8
                            spinning: root.busy
                            color: button.look.label
                        }
                        Bloom {
                            anchors.centerIn: parent
                            visible: !root.busy
                            width: 15
                            height: 15
                            size: 15
                            open: true
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.text
                        font: Studio.font("HiraginoSans-W6", button.look.fontSize)
                        color: button.look.label
                    }
                }
            }
            onClicked: root.overlay.press(modelData.action)
        }
    }
}
