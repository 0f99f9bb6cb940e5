// One open notice: its picture (the blossom or the first sorted files fanned like cards), its headline, the new name
// revealed, the old name struck through, the folder and Undo. The parts come in one after another as it speaks.
import QtQuick
import Pellam.Look
import Pellam.Screens.Island

Item {
    id: root

    required property NotchIsland island
    readonly property var lines: island.lines
    readonly property bool speaking: island.speaking
    readonly property var palette: Studio.palette(true)
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    property bool crossedOut: false

    function semibold(size) {
        const f = Studio.font("", size * Studio.textScale);
        f.weight = Font.DemiBold;
        return f;
    }

    onSpeakingChanged: if (speaking) crossing.restart()
    Component.onCompleted: if (speaking) crossing.restart()
    Timer {
        id: crossing
        interval: 350
        onTriggered: root.crossedOut = true
    }

    Row {
        id: row
        x: 40
        width: parent.width - 80
        height: parent.height
        spacing: 14

        // The picture.
        Item {
            id: picture
            objectName: "picture"
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            scale: root.speaking ? 1 : 0.7
            opacity: root.speaking ? 1 : 0
            Behavior on scale { enabled: !root.still; NumberAnimation { duration: 420; easing.type: Easing.OutBack } }
            Behavior on opacity { enabled: !root.still; NumberAnimation { duration: 300 } }

            Bloom {
                objectName: "bloom"
                anchors.centerIn: parent
                visible: stack.count === 0
                width: 42
                height: 42
                size: 42
                open: root.speaking
            }
            Repeater {
                id: stack
                model: root.island.thumbnails
                delegate: Item {
                    id: tile
                    required property url modelData
                    required property int index
                    readonly property bool alone: stack.count === 1
                    objectName: "thumbnail"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: alone ? 0 : [0, -5, 5][index]
                    anchors.verticalCenterOffset: index === 0 ? 0 : 1
                    width: 38
                    height: 44
                    rotation: alone ? 0 : [0, -7, 6][index]
                    z: index

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: -2
                        radius: 6
                        color: Qt.rgba(0, 0, 0, 0.45)
                        opacity: 0.5
                    }
                    Item {
                        anchors.fill: parent
                        clip: true
                        FileTile {
                            anchors.centerIn: parent
                            url: tile.modelData
                            size: 44
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, 0.18)
                    }
                    Drag.active: dragArea.drag.active
                    Drag.dragType: Drag.Automatic
                    Drag.supportedActions: Qt.CopyAction
                    Drag.mimeData: ({ "text/uri-list": "" + tile.modelData })
                    MouseArea {
                        id: dragArea
                        anchors.fill: parent
                        drag.target: tile
                        onClicked: root.island.showOne(tile.modelData)
                    }
                }
            }
            Accessible.role: Accessible.Graphic
            Accessible.name: stack.count === 1 ? Studio.localized("The sorted file")
                                               : Studio.localized("%1 of the sorted files").arg(stack.count)
        }

        // The words.
        Column {
            id: words
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - picture.width - actions.width - 2 * row.spacing - 8
            spacing: 2.5
            opacity: root.speaking ? 1 : 0
            transform: Translate { y: root.speaking ? 0 : 7; Behavior on y { enabled: !root.still; NumberAnimation { duration: root.speaking ? 420 : 120 } } }
            Behavior on opacity { enabled: !root.still; SequentialAnimation { PauseAnimation { duration: root.speaking ? 50 : 0 } NumberAnimation { duration: root.speaking ? 300 : 120 } } }

            Text {
                objectName: "headline"
                width: parent.width
                text: root.lines.headline || ""
                color: root.palette.accentText
                font: root.semibold(11.5)
                elide: Text.ElideRight
            }
            RevealText {
                objectName: "name"
                width: parent.width
                text: root.lines.name || ""
                delay: 0.2
                color: "white"
                font: root.semibold(15)
                clip: true
            }
            Text {
                id: oldName
                objectName: "oldName"
                visible: text !== ""
                width: Math.min(implicitWidth, parent.width)
                text: root.lines.oldName || ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font: Studio.font("", 11.5 * Studio.textScale)
                elide: Text.ElideMiddle
                Rectangle {
                    objectName: "strike"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 1
                    width: root.crossedOut ? parent.width : 0
                    color: Qt.rgba(1, 1, 1, 0.55)
                    Behavior on width { enabled: !root.still; NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
                }
            }
        }

        // The actions.
        Row {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            opacity: root.speaking ? 1 : 0
            transform: Translate { x: root.speaking ? 0 : 10; Behavior on x { enabled: !root.still; NumberAnimation { duration: root.speaking ? 420 : 120 } } }
            Behavior on opacity { enabled: !root.still; SequentialAnimation { PauseAnimation { duration: root.speaking ? 120 : 0 } NumberAnimation { duration: root.speaking ? 300 : 120 } } }

            FolderChip {
                objectName: "folderChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: (root.lines.folder || "") !== ""
                name: root.lines.folder || ""
                category: root.lines.category || "other"
            }
            Rectangle {
                objectName: "undo"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.lines.undoable === true
                width: undoText.implicitWidth + 22
                height: 24
                radius: 12
                color: Qt.rgba(1, 1, 1, root.island.hovering ? 0.18 : 0.09)
                Behavior on color { ColorAnimation { duration: 200 } }
                Accessible.role: Accessible.Button
                Accessible.name: undoText.text
                Text {
                    id: undoText
                    anchors.centerIn: parent
                    text: Studio.localized("Undo")
                    color: Qt.rgba(1, 1, 1, root.island.hovering ? 0.95 : 0.62)
                    font: root.semibold(12)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.island.undo()
                }
            }
        }
    }
}
