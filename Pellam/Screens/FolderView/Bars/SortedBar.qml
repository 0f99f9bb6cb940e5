// The bar that rises over the bottom of a folder's page when a sort finishes: what was sorted, Undo, Show in File
// Manager and a dismiss cross, with a line that shrinks over the countdown. The pointer resting on it holds it up.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Templates as T
import Pellam.Look
import Pellam.Screens.FolderView.Bars
import Pellam.Screens.FolderView.Page

Item {
    id: root

    required property FolderViewModel page
    property SortedBarModel bar: SortedBarModel { page: root.page }
    readonly property var palette: EnvironmentValues.palette
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    // How much of the countdown is left, as the line's length: 1 full, 0 ended.
    property real remaining: 1

    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }

    implicitWidth: row.implicitWidth
    implicitHeight: 42
    visible: opacity > 0
    opacity: bar.visible ? 1 : 0
    Behavior on opacity {
        enabled: !root.still
        SpringMotion { spring: root.bar.visible ? Studio.springs.settle : Studio.springs.gentle }
    }
    transform: Translate {
        y: root.bar.visible ? 0 : root.height + 22
        Behavior on y {
            enabled: !root.still
            SpringMotion { spring: root.bar.visible ? Studio.springs.settle : Studio.springs.gentle }
        }
    }

    Connections {
        target: root.bar
        function onCountdownStarted() {
            refill.stop();
            root.remaining = 1;
            if (!root.still)
                shrinking.restart();
        }
        function onHoveringChanged() {
            shrinking.stop();
            if (root.bar.hovering)
                refill.restart();
        }
    }
    NumberAnimation {
        id: shrinking
        target: root
        property: "remaining"
        from: 1
        to: 0
        duration: root.bar.countdownMs
    }
    NumberAnimation {
        id: refill
        target: root
        property: "remaining"
        to: 1
        duration: 250
        easing.type: Easing.OutQuad
    }

    component PlainButton: T.Button {
        id: plain
        property font face
        property color tint
        property string help
        hoverEnabled: true
        implicitWidth: contentItem.implicitWidth
        implicitHeight: contentItem.implicitHeight
        background: null
        contentItem: Text {
            text: plain.text
            textFormat: Text.PlainText
            font: plain.face
            color: plain.tint
            opacity: plain.pressed ? 0.6 : 1
        }
        Controls.ToolTip.visible: help.length > 0 && hovered
        Controls.ToolTip.text: help
    }

    // The shadow behind the capsule, so that the capsule stays whole where no effect is drawn.
    SoftShadow {
        anchors.fill: glass
        source: glass
        verticalOffset: 7
        radius: 16
        color: root.tint(root.palette.shadow, Math.min(1, root.palette.shadow.a * 1.2))
    }
    Rectangle {
        id: glass
        anchors.fill: parent
        radius: height / 2
        color: root.tint(root.palette.card, 0.92)
        border.width: 1
        border.color: root.tint(root.palette.cardBorder, 0.8)
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 14
        rightPadding: 8
        spacing: 12

        Hanko {
            anchors.verticalCenter: parent.verticalCenter
            text: "済"
            size: 16
        }
        Text {
            objectName: "sortedSentence"
            anchors.verticalCenter: parent.verticalCenter
            text: root.bar.sentence
            textFormat: Text.PlainText
            font: Studio.font("HiraginoSans-W5", 13 * Studio.textScale)
            color: root.palette.ink
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 16
            color: root.palette.cardBorder
        }
        PlainButton {
            objectName: "sortedUndo"
            anchors.verticalCenter: parent.verticalCenter
            text: root.bar.undoLabel
            help: root.bar.undoHelp
            face: Studio.font("HiraginoSans-W6", 13 * Studio.textScale)
            tint: root.palette.accentText
            onClicked: root.bar.undo()
        }
        PlainButton {
            objectName: "sortedShow"
            anchors.verticalCenter: parent.verticalCenter
            text: root.bar.showLabel
            help: root.bar.showHelp
            face: Studio.font("HiraginoSans-W5", 13 * Studio.textScale)
            tint: root.tint(root.palette.ink, 0.8)
            onClicked: root.bar.showFolder()
        }
        T.Button {
            objectName: "sortedDismiss"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20
            background: Item {}
            Accessible.name: root.bar.dismissLabel
            contentItem: SymbolIcon {
                name: "xmark"
                size: 9 * Studio.textScale + 3
                font.bold: true
                color: root.palette.muted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: root.bar.dismiss()
        }
    }

    // The countdown line along the bottom edge; it takes no clicks.
    Rectangle {
        objectName: "countdownLine"
        x: 18
        y: root.height - 3
        height: 2
        radius: 1
        width: Math.max(0, (root.width - 36) * root.remaining)
        color: root.tint(root.palette.accent, 0.85)
    }

    HoverHandler {
        onHoveredChanged: root.bar.hovering = hovered
    }
}
