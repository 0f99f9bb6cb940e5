// The full-window viewer: over a blurred, tinted backdrop, a card with the file's name, its place in the list and the
// buttons, above the file and, when asked for, the insight panel beside it. The arrows step, Space and Escape close.
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Pellam.Look
import Pellam.Screens.Viewer

Item {
    id: root
    objectName: "viewerOverlay"

    required property ViewerModel viewer
    // What the backdrop blurs: the window's content beneath the overlay; none draws the tint alone.
    property Item beneath: null
    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    // Keys typed into a text field stay there.
    readonly property bool typing: {
        const item = Window.activeFocusItem;
        return item !== null && "cursorPosition" in item && !item.readOnly;
    }
    property bool appeared: false

    function face(size, weight) {
        const base = Studio.font("", size * Studio.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    Component.onCompleted: appeared = true

    // The backdrop: the page beneath, blurred and tinted; a click on it closes the viewer.
    Item {
        objectName: "viewerBackdrop"
        anchors.fill: parent
        Accessible.ignored: true
        ShaderEffectSource {
            id: page
            anchors.fill: parent
            sourceItem: root.beneath
            visible: false
            live: false
        }
        FastBlur {
            anchors.fill: parent
            source: page
            radius: 48
            visible: root.beneath !== null && GraphicsInfo.api !== GraphicsInfo.Software
        }
        Rectangle {
            anchors.fill: parent
            // Without a blur (the software renderer) the page would read through sharply: more of the tint hides it.
            color: Qt.rgba(root.colors.canvasBottom.r, root.colors.canvasBottom.g, root.colors.canvasBottom.b,
                           GraphicsInfo.api === GraphicsInfo.Software ? 0.86 : 0.35)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.viewer.close()
        }
    }

    StudioCard {
        id: card
        objectName: "viewerCard"
        radius: 18
        width: Math.min(1300, root.width - 112)
        height: Math.min(980, root.height - 80)
        anchors.centerIn: parent
        opacity: root.appeared ? 1 : 0
        scale: root.appeared ? 1 : 0.95
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.float } }
        Behavior on scale { enabled: !root.still; SpringMotion { spring: Studio.springs.float } }

        // Clicks on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: header
            x: 20
            y: 14
            width: parent.width - 40
            height: 50

            Column {
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "viewerName"
                    width: parent.width
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    text: root.viewer.name
                    textFormat: Text.PlainText
                    font: Studio.font("HiraMinProN-W6", 18 * Studio.textScale)
                    color: root.colors.ink
                }
                Text {
                    objectName: "positionLine"
                    width: parent.width
                    visible: text !== ""
                    elide: Text.ElideRight
                    text: root.viewer.positionLine
                    font: root.face(12, Font.Normal)
                    color: root.colors.muted
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PillButton {
                    objectName: "previousFile"
                    visible: root.viewer.several
                    symbol: "chevron.left"
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.viewer.texts.previous
                    onClicked: root.viewer.step(-1)
                }
                PillButton {
                    objectName: "nextFile"
                    visible: root.viewer.several
                    symbol: "chevron.right"
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.viewer.texts.next
                    onClicked: root.viewer.step(1)
                }
                PillButton {
                    objectName: "sumUp"
                    symbol: "apple.intelligence"
                    text: root.viewer.texts.sumUp
                    prominent: root.viewer.insight
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.viewer.texts.sumUpHelp
                    onClicked: root.viewer.insight = !root.viewer.insight
                }
                PillButton {
                    objectName: "showInFinder"
                    text: root.viewer.texts.showInFinder
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewer.showInFinder()
                }
                PillButton {
                    objectName: "openFile"
                    text: root.viewer.openTitle
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewer.openFile()
                }
                PillButton {
                    objectName: "closeViewer"
                    symbol: "xmark"
                    prominent: true
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.viewer.texts.close
                    onClicked: root.viewer.close()
                }
            }
        }

        Item {
            id: body
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16

            // A new file builds a new view, which fades in.
            Item {
                id: fileArea
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: panel.left
                anchors.rightMargin: root.viewer.insight ? 14 : -panel.width
                clip: true
                Behavior on anchors.rightMargin {
                    enabled: !root.still
                    SpringMotion { spring: Studio.springs.settle }
                }
                Repeater {
                    model: root.viewer.open ? [root.viewer.url] : []
                    delegate: FileView {
                        required property url modelData
                        anchors.fill: parent
                        url: modelData
                        at: root.viewer.at
                        kind: root.viewer.kind
                        opacity: 0
                        Component.onCompleted: opacity = 1
                        Behavior on opacity { enabled: !root.still; NumberAnimation { duration: 180 } }
                    }
                }
            }
            Loader {
                id: panel
                objectName: "insightHolder"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                width: 300
                active: root.viewer.insight
                opacity: root.viewer.insight ? 1 : 0
                Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
                sourceComponent: InsightPanel {
                    panel: root.viewer.insightPanel
                }
            }
        }
    }

    Shortcut {
        sequence: "Left"
        context: Qt.WindowShortcut
        enabled: root.viewer.open && !root.typing
        onActivated: root.viewer.step(-1)
    }
    Shortcut {
        sequence: "Right"
        context: Qt.WindowShortcut
        enabled: root.viewer.open && !root.typing
        onActivated: root.viewer.step(1)
    }
    Shortcut {
        sequence: "Space"
        context: Qt.WindowShortcut
        enabled: root.viewer.open && !root.typing
        onActivated: root.viewer.close()
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.viewer.open && !root.typing
        onActivated: root.viewer.close()
    }
}
